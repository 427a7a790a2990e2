// Wave decoding from hand-built files, and the short-sound player into a counting sink.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "platform/media/SoundPlayer.h"
#include "platform/media/WavDecoder.h"
#include "tests/support/TestSupport.h"

namespace {

void put16(std::string& s, int v) {
    s += static_cast<char>(v & 0xff);
    s += static_cast<char>((v >> 8) & 0xff);
}
void put32(std::string& s, std::uint32_t v) {
    put16(s, static_cast<int>(v & 0xffff));
    put16(s, static_cast<int>(v >> 16));
}

struct Wav {
    int format = 1;
    int channels = 1;
    int rate = 8000;
    int bits = 16;
    int blockAlign = -1;  // -1: consistent
    std::string data;
    std::string extraChunk;  // placed before "fmt "
    long dataSizeField = -1;  // -1: the real size

    std::string bytes() const {
        std::string fmt;
        put16(fmt, format);
        put16(fmt, channels);
        put32(fmt, static_cast<std::uint32_t>(rate));
        put32(fmt, static_cast<std::uint32_t>(rate * channels * bits / 8));
        put16(fmt, blockAlign >= 0 ? blockAlign : channels * bits / 8);
        put16(fmt, bits);
        std::string body = "WAVE" + extraChunk + "fmt ";
        put32(body, static_cast<std::uint32_t>(fmt.size()));
        body += fmt + "data";
        put32(body, static_cast<std::uint32_t>(dataSizeField >= 0 ? dataSizeField : static_cast<long>(data.size())));
        body += data;
        std::string out = "RIFF";
        put32(out, static_cast<std::uint32_t>(body.size()));
        return out + body;
    }
};

std::string samples16(std::vector<int> values) {
    std::string s;
    for (int v : values) put16(s, v);
    return s;
}

TEST(WavDecoder, ReadsEverySampleSizeAsSixteenBits) {
    struct Case {
        const char* name;
        int bits;
        std::string data;
        std::vector<std::int16_t> expected;
    };
    std::vector<Case> cases = {
        {"8-bit unsigned", 8, std::string("\x80\xff\x00", 3), {0, 127 * 256, -128 * 256}},
        {"16-bit", 16, samples16({1000, -1000}), {1000, -1000}},
        {"24-bit keeps the top bits", 24, std::string("\x00\x34\x12\x00\x00\x80", 6), {0x1234, -32768}},
        {"32-bit keeps the top bits", 32, std::string("\x00\x00\xcd\xab", 4), {static_cast<std::int16_t>(0xabcd)}},
    };
    for (const auto& c : cases) {
        Wav w;
        w.bits = c.bits;
        w.data = c.data;
        core::Error error;
        auto pcm = media::decodeWav(w.bytes(), &error);
        ASSERT_TRUE(pcm) << c.name << ": " << error.localizedDescription();
        EXPECT_EQ(pcm->samples, c.expected) << c.name;
    }
}

TEST(WavDecoder, SkipsOtherChunksAndKeepsWholeFramesOfACutFile) {
    Wav w;
    w.channels = 2;
    w.rate = 22050;
    w.extraChunk = std::string("LIST\x03\x00\x00\x00" "abc" "\x00", 12);  // odd size, padded
    w.data = samples16({1, 2, 3, 4, 5});  // two and a half stereo frames
    w.dataSizeField = 1000;               // says more than the file holds
    auto pcm = media::decodeWav(w.bytes());
    ASSERT_TRUE(pcm);
    EXPECT_EQ(pcm->channels, 2);
    EXPECT_EQ(pcm->sampleRate, 22050);
    EXPECT_EQ(pcm->frames(), 2u);
    EXPECT_EQ(pcm->samples, (std::vector<std::int16_t>{1, 2, 3, 4}));
}

TEST(WavDecoder, RefusesWhatIsNoPcmWave) {
    auto with = [](auto change) {
        Wav w;
        w.data = samples16({1, 2});
        change(w);
        return w.bytes();
    };
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::vector<Case> cases = {
        {"empty", ""},
        {"not RIFF", "RIFX0000WAVEfmt "},
        {"header only", "RIFF\x04\x00\x00\x00WAVE"},
        {"float samples", with([](Wav& w) { w.format = 3; })},
        {"no channels", with([](Wav& w) { w.channels = 0; })},
        {"no rate", with([](Wav& w) { w.rate = 0; })},
        {"12-bit samples", with([](Wav& w) { w.bits = 12; })},
        {"block size disagrees", with([](Wav& w) { w.blockAlign = 7; })},
    };
    for (const auto& c : cases) {
        core::Error error;
        EXPECT_FALSE(media::decodeWav(c.bytes, &error)) << c.name;
        EXPECT_FALSE(error.localizedDescription().empty()) << c.name;
    }
}

TEST(SoundPlayer, PlaysTheAlertSoundsIntoTheSinkAndReportsABadFile) {
    auto& player = media::SoundPlayer::shared();
    auto sink = std::make_shared<media::NullAudioSink>();
    player.setSink(sink);
    player.clearPlayed();

    ASSERT_TRUE(player.playResource("chat_sound.wav"));
    ASSERT_TRUE(player.playResource("chat_sound2.wav"));
    ASSERT_TRUE(player.playResource("chat_sound.wav"));  // decoded once, played again
    testsupport::TempDir dir;
    EXPECT_FALSE(player.playFile(dir.str() + "/missing.wav"));
    player.waitUntilIdle();

    EXPECT_EQ(sink->sounds(), 3u);
    EXPECT_GT(sink->frames(), 3u * 22050 / 10);  // each alert lasts more than a tenth of a second
    EXPECT_EQ(player.played().size(), 4u);

    // Back to the machine's device: this one has none, so the sound is decoded and dropped.
    player.setSink(nullptr);
    EXPECT_TRUE(player.playResource("chat_sound2.wav"));
    player.waitUntilIdle();
}

}  // namespace
