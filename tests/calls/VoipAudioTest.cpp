// Call audio: the capture ring's framing, mute, the playback ring's silence padding, and the
// codec round trip from the wideband encoder to the narrowband decoder.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <mutex>
#include <vector>

#include "calls/CallMusic.h"
#include "calls/VoipAudio.h"
#include "platform/media/SoundDevice.h"
#include "tests/calls/support/Tone.h"

using callstest::tone;
using callstest::toneShare;

namespace {

struct Bodies {
    std::mutex mutex;
    std::vector<std::vector<std::uint8_t>> all;
    VoipAudio::BodySink sink() {
        return [this](const std::uint8_t* b, std::size_t n) {
            std::lock_guard lock(mutex);
            all.emplace_back(b, b + n);
        };
    }
};

class RecordingMusic : public CallMusic {
public:
    void stopPlaying() override { calls.push_back("stop"); }
    std::vector<std::string> calls;
};

std::vector<std::uint8_t> bytes(std::size_t n, std::uint8_t v = 0x11) { return std::vector<std::uint8_t>(n, v); }

}  // namespace

TEST(CaptureRingTest, EncodesOnlyWhileMoreThanOneFrameIsPending) {
    struct Case {
        std::size_t written;
        int frames;
        std::size_t pending;
    };
    for (const Case& c : {Case{639, 0, 639}, Case{640, 0, 640}, Case{641, 1, 1}, Case{1280, 1, 640}, Case{1281, 2, 1},
                          Case{12800, 19, 640}}) {
        CaptureRing ring;
        const auto in = bytes(c.written);
        ring.write(in.data(), in.size());
        int encoded = ring.drainFrames([](const std::int16_t*) {});
        EXPECT_EQ(encoded, c.frames) << c.written;
        EXPECT_EQ(ring.pending(), c.pending) << c.written;
        EXPECT_EQ(ring.readPos() % CaptureRing::kFrameBytes, 0u);
    }
}

TEST(CaptureRingTest, ACopyEndingAtTheRingsEndWrapsToTheStartWithItsBytesIntact) {
    CaptureRing ring;
    const auto first = bytes(12160, 0x01);
    ring.write(first.data(), first.size());
    EXPECT_EQ(ring.drainFrames([](const std::int16_t*) {}), 18);
    const auto last = bytes(640, 0x7e);
    ring.write(last.data(), last.size());
    EXPECT_EQ(ring.writePos(), 0u);
    EXPECT_EQ(ring.pending(), 1280u);

    // The frame at 11,520 is the old one, the frame at 12,160 the bytes just written; then a
    // frame written from 0 follows the end seamlessly.
    std::vector<std::int16_t> seen;
    ring.drainFrames([&](const std::int16_t* f) { seen.push_back(f[0]); });
    const auto more = bytes(640, 0x22);
    ring.write(more.data(), more.size());
    ring.drainFrames([&](const std::int16_t* f) { seen.push_back(f[0]); });
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], 0x0101);
    EXPECT_EQ(seen[1], 0x7e7e);
    EXPECT_EQ(ring.readPos(), 0u);
    EXPECT_EQ(ring.writePos(), 640u);
}

TEST(PlaybackRingTest, PadsARenderWithSilenceWhenLessIsUnread) {
    PlaybackRing ring;
    const auto audio = bytes(300, 0x33);
    ring.processAudio(audio.data(), audio.size());
    std::vector<std::uint8_t> out(512, 0xff);
    EXPECT_EQ(ring.render(out.data(), out.size()), 300u);
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin(), out.begin() + 300), bytes(300, 0x33));
    EXPECT_EQ(std::vector<std::uint8_t>(out.begin() + 300, out.end()), bytes(212, 0));
    EXPECT_EQ(ring.totalReaded(), 300);
    EXPECT_EQ(ring.readPos(), 300u);
    // Nothing left: the next render is all silence.
    EXPECT_EQ(ring.render(out.data(), out.size()), 0u);
    EXPECT_EQ(out, bytes(512, 0));
}

TEST(PlaybackRingTest, WrapsAtItsCapacityAndOverwritesTheOldestWhenOverrun) {
    PlaybackRing ring;
    std::vector<std::uint8_t> out(PlaybackRing::kCapacity);
    // Fill to 320 bytes short of the end and play it, so the next block straddles the end.
    const auto fill = bytes(PlaybackRing::kCapacity - 160, 0x01);
    ring.processAudio(fill.data(), fill.size());
    ring.render(out.data(), fill.size());
    std::vector<std::uint8_t> block(320);
    for (std::size_t i = 0; i < block.size(); ++i) block[i] = static_cast<std::uint8_t>(i);
    ring.processAudio(block.data(), block.size());
    EXPECT_EQ(ring.writePos(), 160u);
    std::vector<std::uint8_t> got(320);
    EXPECT_EQ(ring.render(got.data(), got.size()), 320u);
    EXPECT_EQ(got, block);

    // More than the ring holds: the reader still gets whole buffers and never more than exists.
    const auto burst = bytes(PlaybackRing::kCapacity + 640, 0x44);
    ring.processAudio(burst.data(), 640);
    ring.processAudio(burst.data(), PlaybackRing::kCapacity);
    EXPECT_EQ(ring.render(out.data(), out.size()), PlaybackRing::kCapacity);
    EXPECT_EQ(out, bytes(PlaybackRing::kCapacity, 0x44));
}

TEST(VoipAudioTest, SendsWidebandFramesAsAudioBodies) {
    Bodies sent;
    auto device = std::make_shared<media::PushPullSoundDevice>();
    VoipAudio audio(device, sent.sink());
    audio.resetForCall();
    audio.startAudioCapture();
    const auto t = tone(1000, 16000, 16000);  // one second: 50 frames, the last one waits
    for (std::size_t at = 0; at < t.size(); at += 160) device->push(t.data() + at, 160);
    ASSERT_EQ(sent.all.size(), 49u);
    for (const auto& body : sent.all) {
        EXPECT_EQ(body[0], 0xB2);
        EXPECT_GT(body.size(), 1u);
        EXPECT_LE(body.size(), 641u);
    }
    EXPECT_EQ(audio.captureRing().pending(), 640u);
    audio.stopAudioCapture();
    EXPECT_FALSE(device->isRunning());
}

TEST(VoipAudioTest, NothingCapturedWhileMutedIsEverSent) {
    Bodies sent;
    auto device = std::make_shared<media::PushPullSoundDevice>();
    VoipAudio audio(device, sent.sink());
    audio.startAudioCapture();
    const auto frame = tone(500, 16000, 320);
    for (int i = 0; i < 3; ++i) device->push(frame.data(), frame.size());
    ASSERT_EQ(sent.all.size(), 2u);
    const auto pendingBefore = audio.captureRing().pending();
    const auto writeBefore = audio.captureRing().writePos();

    audio.setMute(true);
    const auto loud = tone(3000, 16000, 320, 20000);
    for (int i = 0; i < 10; ++i) device->push(loud.data(), loud.size());
    EXPECT_EQ(sent.all.size(), 2u);
    EXPECT_EQ(audio.captureRing().pending(), pendingBefore);
    EXPECT_EQ(audio.captureRing().writePos(), writeBefore);

    // After the unmute the muted tone never reaches the peer: only the 500-Hz frames follow.
    audio.setMute(false);
    for (int i = 0; i < 4; ++i) device->push(frame.data(), frame.size());
    ASSERT_EQ(sent.all.size(), 6u);
    Bodies none;
    VoipAudio listener(nullptr, none.sink());
    std::vector<std::int16_t> heard;
    for (const auto& body : sent.all) {
        listener.callDidReceiveAudio(body.data() + 1, body.size() - 1);
        std::vector<std::int16_t> block(160);
        listener.audioRenderCallback(block.data(), block.size());
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_LT(toneShare(heard, 3000, 8000), 0.01);
}

TEST(VoipAudioTest, NarrowbandDecodingOfTheWidebandStreamKeepsTheTone) {
    Bodies sent;
    auto mic = std::make_shared<media::PushPullSoundDevice>();
    VoipAudio caller(mic, sent.sink());
    caller.startAudioCapture();
    const auto t = tone(440, 16000, 16000);
    for (std::size_t at = 0; at < t.size(); at += 320) mic->push(t.data() + at, 320);

    auto speaker = std::make_shared<media::PushPullSoundDevice>();
    Bodies unused;
    VoipAudio callee(speaker, unused.sink());
    callee.startAudioCapture();
    std::vector<std::int16_t> heard;
    for (const auto& body : sent.all) {
        callee.callDidReceiveAudio(body.data() + 1, body.size() - 1);
        std::vector<std::int16_t> block(160);
        speaker->pull(block.data(), block.size());
        heard.insert(heard.end(), block.begin(), block.end());
    }
    EXPECT_EQ(callee.blocksDecoded(), static_cast<std::int64_t>(sent.all.size()));
    // Past the codec's start-up, most of the power is at the tone.
    const std::size_t skip = 800;
    EXPECT_GT(toneShare(heard.data() + skip, heard.size() - skip, 440, 8000), 0.8);
}

TEST(VoipAudioTest, AMessageWithTwoFramesGivesTwoBlocks) {
    // Two wideband frames packed in one message, as another client may send them.
    void* enc = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    int q = 10;
    speex_encoder_ctl(enc, SPEEX_SET_QUALITY, &q);
    SpeexBits bits;
    speex_bits_init(&bits);
    auto t = tone(440, 16000, 640);
    speex_encode_int(enc, t.data(), &bits);
    speex_encode_int(enc, t.data() + 320, &bits);
    std::vector<char> packed(2000);
    const int n = speex_bits_write(&bits, packed.data(), static_cast<int>(packed.size()));
    speex_bits_destroy(&bits);
    speex_encoder_destroy(enc);

    Bodies unused;
    VoipAudio audio(nullptr, unused.sink());
    audio.resetForCall();
    audio.callDidReceiveAudio(reinterpret_cast<const std::uint8_t*>(packed.data()), static_cast<std::size_t>(n));
    EXPECT_EQ(audio.blocksDecoded(), 2);
    EXPECT_EQ(audio.playbackRing().totalWrited(), 640);

    // A corrupt or empty body adds nothing.
    const std::uint8_t junk[] = {0xff, 0xff, 0xff};
    audio.callDidReceiveAudio(junk, sizeof junk);
    audio.callDidReceiveAudio(junk, 0);
    EXPECT_EQ(audio.playbackRing().totalWrited(), 640);
}

TEST(VoipAudioTest, MusicStopsWhenCallAudioStartsAndStaysStoppedAfterIt) {
    auto music = std::make_shared<RecordingMusic>();
    CallMusic::setShared(music);
    Bodies unused;
    // No sound device on the machine: the call goes on silent and nothing fails.
    VoipAudio audio(nullptr, unused.sink());
    audio.startAudioCapture();
    EXPECT_TRUE(audio.capturing());
    audio.stopAudioCapture();
    CallMusic::setShared(nullptr);
    EXPECT_EQ(music->calls, (std::vector<std::string>{"stop"}));
}
