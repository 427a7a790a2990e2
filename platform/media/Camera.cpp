#include "platform/media/Camera.h"

#include <pthread.h>

#include <algorithm>
#include <chrono>
#include <cstddef>
#include <utility>

namespace media {
namespace {

std::atomic<int>& devices() {
    static std::atomic<int> count{2};
    return count;
}

int padded(int bytes) { return (bytes + 63) / 64 * 64; }

}  // namespace

int Camera::deviceCount() { return devices().load(); }
void Camera::setDeviceCount(int count) { devices() = std::max(0, count); }

namespace {
std::atomic<bool>& stillPictures() {
    static std::atomic<bool> still{false};
    return still;
}
}  // namespace

void Camera::setStill(bool still) { stillPictures() = still; }
std::int64_t Camera::patternPicture(std::int64_t sequence) { return stillPictures() ? 0 : sequence; }

Camera::Camera(int device, int width, int height, double fps, std::string queueLabel, FrameHandler handler)
    : device_(device),
      width_(std::max(2, width & ~1)),
      height_(std::max(2, height & ~1)),
      fps_(fps > 0 ? fps : 15),
      label_(std::move(queueLabel)),
      handler_(std::move(handler)),
      lumaStride_(padded(width_)),
      chromaStride_(padded(width_)),
      luma_(static_cast<std::size_t>(lumaStride_) * height_),
      chroma_(static_cast<std::size_t>(chromaStride_) * (height_ / 2)) {}

Camera::~Camera() { stop(); }

void Camera::start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return;
    stopping_ = false;
    running_ = true;
    thread_ = std::thread([this] { captureLoop(); });
}

void Camera::stop() {
    std::thread worker;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        worker = std::move(thread_);
    }
    wake_.notify_all();
    if (worker.joinable()) worker.join();
    running_ = false;
}

void Camera::captureLoop() {
    ::pthread_setname_np(::pthread_self(), label_.substr(0, 15).c_str());
    const auto period = std::chrono::duration_cast<std::chrono::steady_clock::duration>(std::chrono::duration<double>(1.0 / fps_));
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t sequence = 0;; ++sequence) {
        {
            std::unique_lock lock(mutex_);
            if (wake_.wait_until(lock, next, [this] { return stopping_; })) return;
        }
        drawTestPattern(device_, patternPicture(sequence), width_, height_, luma_.data(), lumaStride_, chroma_.data(), chromaStride_);
        CameraFrame frame{width_, height_, luma_.data(), lumaStride_, chroma_.data(), chromaStride_, sequence};
        if (handler_) handler_(frame);
        ++delivered_;
        next += period;
        // A slow consumer skips frames instead of bursting to catch up.
        const auto now = std::chrono::steady_clock::now();
        if (next < now) next = now;
    }
}

void Camera::drawTestPattern(int device, std::int64_t sequence, int width, int height, std::uint8_t* luma,
                             int lumaStride, std::uint8_t* chroma, int chromaStride) {
    const int shift = static_cast<int>(sequence % 64) * 2;
    for (int y = 0; y < height; ++y) {
        std::uint8_t* row = luma + static_cast<std::ptrdiff_t>(y) * lumaStride;
        for (int x = 0; x < width; ++x) {
            // Video range: 16..235. Bands 32 pixels wide, plus a gentle vertical ramp.
            const int band = ((x + y + shift) / 32) % 2;
            row[x] = static_cast<std::uint8_t>(40 + band * 120 + (y * 60) / std::max(1, height));
        }
    }
    const std::uint8_t cb = device == 0 ? 90 : 160;
    const std::uint8_t cr = device == 0 ? 170 : 100;
    for (int y = 0; y < height / 2; ++y) {
        std::uint8_t* row = chroma + static_cast<std::ptrdiff_t>(y) * chromaStride;
        for (int x = 0; x < width / 2; ++x) {
            row[2 * x] = static_cast<std::uint8_t>(cb + (x * 32) / std::max(1, width / 2));
            row[2 * x + 1] = static_cast<std::uint8_t>(cr + (y * 32) / std::max(1, height / 2));
        }
    }
}

}  // namespace media
