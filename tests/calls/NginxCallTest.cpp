// The session against the real media server: nginx with its RTMP module on loopback, and
// players that are not ours.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
}
#include <speex/speex.h>

#include "calls/CallSession.h"
#include "tests/calls/support/NginxServer.h"
#include "tests/calls/support/RecordingDelegate.h"
#include "tests/calls/support/RtmpPlayer.h"

using namespace callstest;

namespace {

using Bytes = std::vector<std::uint8_t>;

// Connects a call that publishes `stream` and waits until its publish stream exists.
::testing::AssertionResult publish(TestCall& call, const NginxServer& server, const std::string& stream) {
    call.session.connectToServerWithParamsAndSubscribePath(server.url(), {"u1", "hash"}, stream);
    if (!runUntil([&] { return call.delegate->connected == 1 && call.session.publishStreamId() > 0; })) {
        return ::testing::AssertionFailure() << "no publish stream; server log:\n" << server.log();
    }
    call.session.startSendThread();
    return ::testing::AssertionSuccess();
}

// A moving test pattern as FLV1 video bodies and a tone as Speex audio bodies, each with the
// codec byte a media message starts with.
class TestPattern {
public:
    TestPattern() {
        const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
        video_ = avcodec_alloc_context3(codec);
        video_->width = 176;
        video_->height = 144;
        video_->pix_fmt = AV_PIX_FMT_YUV420P;
        video_->time_base = {1, 15};
        video_->gop_size = 5;
        video_->bit_rate = 200000;
        ok_ = codec && avcodec_open2(video_, codec, nullptr) == 0;
        frame_ = av_frame_alloc();
        frame_->format = AV_PIX_FMT_YUV420P;
        frame_->width = video_->width;
        frame_->height = video_->height;
        ok_ = ok_ && av_frame_get_buffer(frame_, 0) == 0;
        packet_ = av_packet_alloc();
        speex_bits_init(&bits_);
        speex_ = speex_encoder_init(&speex_wb_mode);
    }
    ~TestPattern() {
        av_packet_free(&packet_);
        av_frame_free(&frame_);
        avcodec_free_context(&video_);
        speex_encoder_destroy(speex_);
        speex_bits_destroy(&bits_);
    }
    bool ok() const { return ok_; }

    Bytes nextVideo() {
        av_frame_make_writable(frame_);
        for (int y = 0; y < frame_->height; ++y) {
            for (int x = 0; x < frame_->width; ++x) frame_->data[0][y * frame_->linesize[0] + x] = static_cast<std::uint8_t>(x + y + 3 * n_);
        }
        for (int p = 1; p <= 2; ++p) {
            for (int y = 0; y < frame_->height / 2; ++y) {
                for (int x = 0; x < frame_->width / 2; ++x) frame_->data[p][y * frame_->linesize[p] + x] = static_cast<std::uint8_t>(128 + p * n_);
            }
        }
        frame_->pts = n_++;
        Bytes body;
        if (avcodec_send_frame(video_, frame_) == 0 && avcodec_receive_packet(video_, packet_) == 0) {
            body.push_back((packet_->flags & AV_PKT_FLAG_KEY) ? 0x12 : 0x22);
            body.insert(body.end(), packet_->data, packet_->data + packet_->size);
            av_packet_unref(packet_);
        }
        return body;
    }

    Bytes nextAudio() {
        short pcm[320];
        for (int i = 0; i < 320; ++i) pcm[i] = static_cast<short>(8000 * std::sin((samples_++) * 2 * M_PI * 440 / 16000));
        speex_bits_reset(&bits_);
        speex_encode_int(speex_, pcm, &bits_);
        char out[256];
        const int n = speex_bits_write(&bits_, out, sizeof out);
        Bytes body(1 + static_cast<std::size_t>(n));
        body[0] = 0xB2;
        std::copy(out, out + n, body.begin() + 1);
        return body;
    }

private:
    AVCodecContext* video_ = nullptr;
    AVFrame* frame_ = nullptr;
    AVPacket* packet_ = nullptr;
    SpeexBits bits_{};
    void* speex_ = nullptr;
    bool ok_ = false;
    int n_ = 0;
    long samples_ = 0;
};

std::string run(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return out;
    char buf[512];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    ::pclose(pipe);
    return out;
}

}  // namespace

TEST(NginxCallTest, PublishedMediaReachAnIndependentPlayerInOrder) {
    NginxServer server;
    ASSERT_TRUE(server.start()) << server.error();
    RtmpPlayer player;
    ASSERT_TRUE(player.start(server.url() + "/near")) << server.log();
    TestCall call;
    ASSERT_TRUE(publish(call, server, "near"));

    std::vector<Bytes> sent;
    for (int i = 0; i < 20; ++i) {
        Bytes body(i % 5 == 4 ? 3000 : 60, static_cast<std::uint8_t>(i));
        body[0] = i % 5 == 4 ? (i == 4 ? 0x12 : 0x22) : 0xB2;
        sent.push_back(body);
        call.session.queueBody(body.data(), body.size());
    }
    ASSERT_TRUE(player.waitFor([](const auto& got) { return got.size() >= 20; })) << player.messages().size();
    const auto got = player.messages();
    ASSERT_EQ(got.size(), 20u);
    for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].type, sent[i][0] == 0xB2 ? RTMP_PACKET_TYPE_AUDIO : RTMP_PACKET_TYPE_VIDEO) << i;
        EXPECT_EQ(got[i].body, sent[i]) << i;
    }

    call.session.close();
    call.session.waitForThreads();
    EXPECT_TRUE(runUntil([&] { return call.delegate->terminated == 1; }));
}

TEST(NginxCallTest, FfprobeReadsTheFlv1StreamASessionPublishes) {
    ASSERT_EQ(::access("/usr/bin/ffprobe", X_OK), 0) << "ffprobe is missing: install ffmpeg (scripts/install-deps.sh)";
    NginxServer server;
    ASSERT_TRUE(server.start()) << server.error();
    TestPattern pattern;
    ASSERT_TRUE(pattern.ok()) << "no FLV1 encoder in libavcodec";
    TestCall call;
    ASSERT_TRUE(publish(call, server, "pattern"));

    // 15 frames and 50 Speex packets a second, as a call sends them, while ffprobe reads.
    std::atomic<bool> stop{false};
    std::thread producer([&] {
        for (int tick = 0; !stop; ++tick) {
            const Bytes audio = pattern.nextAudio();
            call.session.queueBody(audio.data(), audio.size());
            if (tick % 3 == 0) {
                const Bytes video = pattern.nextVideo();
                if (!video.empty()) call.session.queueBody(video.data(), video.size());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
    });
    const std::string report =
        run("timeout 20 ffprobe -v error -show_streams " + server.url() + "/pattern 2>&1");
    stop = true;
    producer.join();

    EXPECT_NE(report.find("codec_name=flv1"), std::string::npos) << report << server.log();
    EXPECT_NE(report.find("codec_type=video"), std::string::npos) << report;
    call.session.close();
}
