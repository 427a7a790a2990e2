// The call's video: camera pictures through the FLV1 encoder into message bodies, and bodies
// back through the decoder into the renderer's packed pictures.
#include <gtest/gtest.h>

#include <pthread.h>

#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "calls/CallSession.h"
#include "calls/CallVideoCodec.h"
#include "platform/media/Camera.h"

namespace {

constexpr int kW = 288, kH = 352;

// A camera picture of the test pattern with rows padded past the width, as cameras pad them.
struct Picture {
    int stride = 320;
    std::vector<std::uint8_t> luma, chroma;
    explicit Picture(std::int64_t sequence, int w = kW, int h = kH) {
        luma.assign(static_cast<std::size_t>(stride) * h, 0xEE);
        chroma.assign(static_cast<std::size_t>(stride) * (h / 2), 0xEE);
        media::Camera::drawTestPattern(1, sequence, w, h, luma.data(), stride, chroma.data(), stride);
        frame = {w, h, luma.data(), stride, chroma.data(), stride, sequence};
    }
    media::CameraFrame frame;
};

double psnr(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b) {
    double se = 0;
    for (std::size_t i = 0; i < a.size(); ++i) se += (a[i] - b[i]) * double(a[i] - b[i]);
    const double mse = se / static_cast<double>(a.size());
    return mse == 0 ? 99 : 10 * std::log10(255.0 * 255.0 / mse);
}

}  // namespace

TEST(CallVideoCodecTest, EncodedPicturesDecodeToTheSameSizeAndALikePicture) {
    CallVideoEncoder encoder(kW, kH);
    CallVideoDecoder decoder;
    ASSERT_TRUE(encoder.isOpen() && decoder.isOpen());

    std::shared_ptr<CallVideoFrame> last;
    Picture source(0);
    for (int i = 0; i < 5; ++i) {
        Picture picture(i);
        const auto body = encoder.encode(picture.frame, CallSession::kVideoBodyLimit);
        ASSERT_FALSE(body.empty()) << i;
        EXPECT_EQ(body[0], i == 0 ? CallVideoEncoder::kKeyFrame : CallVideoEncoder::kInterFrame) << i;
        EXPECT_LE(body.size(), CallSession::kVideoBodyLimit);
        last = decoder.decode(body.data() + 1, body.size() - 1);
        ASSERT_TRUE(last) << i;
        source = std::move(picture);
    }
    EXPECT_EQ(encoder.lastTimestamp(), 5);
    ASSERT_EQ(last->width, kW);
    ASSERT_EQ(last->height, kH);
    ASSERT_EQ(last->data.size(), 405504u);

    // Y, U and V of each pixel against the source planes (read with their strides), alpha 255.
    std::vector<std::uint8_t> y, yOut, uv, uvOut;
    bool opaque = true;
    for (int r = 0; r < kH; ++r) {
        for (int c = 0; c < kW; ++c) {
            const std::uint8_t* px = &last->data[(static_cast<std::size_t>(r) * kW + c) * 4];
            y.push_back(source.luma[static_cast<std::size_t>(r) * source.stride + c]);
            yOut.push_back(px[0]);
            const std::size_t chroma = static_cast<std::size_t>(r / 2) * source.stride + (c / 2) * 2;
            uv.insert(uv.end(), {source.chroma[chroma], source.chroma[chroma + 1]});
            uvOut.insert(uvOut.end(), {px[1], px[2]});
            opaque = opaque && px[3] == 255;
        }
    }
    EXPECT_TRUE(opaque);
    EXPECT_GT(psnr(y, yOut), 28.0);
    EXPECT_GT(psnr(uv, uvOut), 28.0);  // a swapped Cb/Cr would fall far below
}

TEST(CallVideoCodecTest, AKeyFrameComesAtLeastEvery200Pictures) {
    CallVideoEncoder encoder(144, 192);
    ASSERT_TRUE(encoder.isOpen());
    int lastKey = -1;
    for (int i = 0; i <= 200; ++i) {
        Picture picture(i, 144, 192);
        const auto body = encoder.encode(picture.frame, CallSession::kVideoBodyLimit);
        ASSERT_FALSE(body.empty());
        ASSERT_TRUE(body[0] == 0x12 || body[0] == 0x22);
        if (body[0] == 0x12) {
            EXPECT_LE(i - lastKey, 200);
            lastKey = i;
        }
    }
    EXPECT_GT(lastKey, 0);
}

TEST(CallVideoCodecTest, PicturesTheEncoderCannotTakeAreDroppedAndGarbageDecodesToNothing) {
    CallVideoEncoder encoder(kW, kH);
    Picture wrongSize(0, 176, 144);
    EXPECT_TRUE(encoder.encode(wrongSize.frame, CallSession::kVideoBodyLimit).empty());
    Picture tooBig(0);
    EXPECT_TRUE(encoder.encode(tooBig.frame, 16).empty());  // no room for the packet
    Picture narrowRows(0);
    narrowRows.frame.lumaStride = kW - 2;
    EXPECT_TRUE(encoder.encode(narrowRows.frame, CallSession::kVideoBodyLimit).empty());

    CallVideoDecoder decoder;
    const std::vector<std::uint8_t> garbage(300, 0x5A);
    EXPECT_EQ(decoder.decode(garbage.data(), garbage.size()), nullptr);
    EXPECT_EQ(decoder.decode(garbage.data(), 0), nullptr);
}

TEST(CallVideoCodecTest, TheCameraDeliversPaddedPicturesAtItsRateOnItsQueueUntilStopped) {
    std::atomic<int> frames{0};
    std::atomic<bool> rightThread{true}, padded{true};
    media::Camera camera(1, kW, kH, 50, "myQueue", [&](const media::CameraFrame& f) {
        char name[16] = {};
        ::pthread_getname_np(::pthread_self(), name, sizeof name);
        rightThread = rightThread && std::string(name) == "myQueue";
        padded = padded && f.lumaStride >= f.width && f.chromaStride >= f.width && f.sequence == frames;
        ++frames;
    });
    camera.start();
    const auto begin = std::chrono::steady_clock::now();
    while (frames < 5 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    camera.stop();
    const int atStop = frames;
    EXPECT_GE(atStop, 5);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_EQ(frames, atStop);
    EXPECT_TRUE(rightThread);
    EXPECT_TRUE(padded);
}
