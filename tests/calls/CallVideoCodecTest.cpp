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
#include "tests/calls/support/TestCameras.h"

namespace {

constexpr int kW = 288, kH = 352;

// Diagonal luma bands that move a step a picture over a colour ramp, so two pictures never look
// alike; rows padded past the width, as cameras pad them.
void drawBands(std::int64_t sequence, int width, int height, std::uint8_t* luma, int lumaStride, std::uint8_t* chroma,
               int chromaStride) {
    const int shift = static_cast<int>(sequence % 64) * 2;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            luma[y * lumaStride + x] = static_cast<std::uint8_t>(40 + ((x + y + shift) / 32) % 2 * 120 + y * 60 / height);
    for (int y = 0; y < height / 2; ++y)
        for (int x = 0; x < width / 2; ++x) {
            chroma[y * chromaStride + 2 * x] = static_cast<std::uint8_t>(160 + x * 32 / (width / 2));
            chroma[y * chromaStride + 2 * x + 1] = static_cast<std::uint8_t>(100 + y * 32 / (height / 2));
        }
}

struct Picture {
    int stride = 320;
    std::vector<std::uint8_t> luma, chroma;
    explicit Picture(std::int64_t sequence, int w = kW, int h = kH) {
        luma.assign(static_cast<std::size_t>(stride) * h, 0xEE);
        chroma.assign(static_cast<std::size_t>(stride) * (h / 2), 0xEE);
        drawBands(sequence, w, h, luma.data(), stride, chroma.data(), stride);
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

// The camera through the device layer, fed by lavfi's colour bars: pictures of the asked size,
// upright and cut to its shape, on the queue, at the source's rate, until stopped.
TEST(CallVideoCodecTest, TheCameraDeliversTheSourcesPicturesAtItsRateOnItsQueueUntilStopped) {
    media::Camera::setDevices(callstest::testCameras(2));
    std::atomic<int> frames{0};
    std::atomic<bool> rightThread{true}, padded{true};
    std::vector<std::uint8_t> row;  // the luma of one row across the bars, from the first picture
    media::Camera camera(1, kW, kH, 15, "myQueue", [&](const media::CameraFrame& f) {
        char name[16] = {};
        ::pthread_getname_np(::pthread_self(), name, sizeof name);
        rightThread = rightThread && std::string(name) == "myQueue";
        padded = padded && f.width == kW && f.height == kH && f.lumaStride >= f.width && f.chromaStride >= f.width &&
                 f.sequence == frames;
        if (frames == 0) row.assign(f.luma + 60 * f.lumaStride, f.luma + 60 * f.lumaStride + f.width);
        ++frames;
    });
    ASSERT_TRUE(camera.start());
    EXPECT_EQ(camera.source().url, callstest::frontTestCamera().url);
    const auto begin = std::chrono::steady_clock::now();
    while (frames < 8 && std::chrono::steady_clock::now() - begin < std::chrono::seconds(5))
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - begin).count();
    camera.stop();
    media::Camera::useMachineDevices();
    const int atStop = frames;
    ASSERT_GE(atStop, 8);
    // A test source is read at its own pace (15 a second), not as fast as it can be made.
    EXPECT_GT(seconds, 0.3);
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    EXPECT_EQ(frames, atStop);
    EXPECT_TRUE(rightThread);
    EXPECT_TRUE(padded);

    // The bars run from light to dark, left to right; the middle of the 352-wide landscape
    // picture is kept, from the grey bar to the red one.
    ASSERT_EQ(row.size(), static_cast<std::size_t>(kW));
    for (int x = 8; x < kW; x += 8) EXPECT_LE(row[x], row[x - 8] + 3) << "at " << x;
    EXPECT_GT(row[4] - row[kW - 4], 80);
    std::vector<std::uint8_t> latest;
    ASSERT_TRUE(camera.copyLatestFrame(latest));
    EXPECT_EQ(latest.size(), static_cast<std::size_t>(kW * kH * 3 / 2));
}

TEST(CallVideoCodecTest, ACameraThatCannotBeOpenedDoesNotStart) {
    media::Camera::setDevices({{"video4linux2", "/dev/video-none", "missing"}, {"no-such-format", "x", "unknown"}});
    for (int device : {0, 1, 2}) {
        media::Camera camera(device, kW, kH, 15, "myQueue", [](const media::CameraFrame&) { FAIL(); });
        EXPECT_FALSE(camera.start()) << device;
        EXPECT_FALSE(camera.isRunning()) << device;
    }
    media::Camera::useMachineDevices();
}
