#pragma once
// The camera stand-in: a capture device that delivers a moving test pattern at a set rate, in
// the bi-planar 4:2:0 video-range layout a phone camera hands out (a luma plane, then one plane
// of interleaved Cb and Cr). Frames arrive one at a time on the capture's own serial thread.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"

namespace media {

// One picture as the camera delivers it; valid only during the handler's call. Rows may be
// padded: a row of the luma plane is lumaStride bytes, of the chroma plane chromaStride bytes.
struct CameraFrame {
    int width = 0;
    int height = 0;
    const std::uint8_t* luma = nullptr;
    int lumaStride = 0;
    const std::uint8_t* chroma = nullptr;  // Cb, Cr, Cb, Cr, ... for each 2 x 2 block
    int chromaStride = 0;
    std::int64_t sequence = 0;  // 0 for the first frame of a capture
};

class Camera : public core::Object {
public:
    using FrameHandler = std::function<void(const CameraFrame&)>;

    // The capture devices this machine offers: device 0 is the back camera, device 1 the front
    // one. Two by default; a test or the command line may take them away.
    static int deviceCount();
    static void setDeviceCount(int count);
    // Every capture films the pattern's first picture over and over (the tour's pictures of a
    // call must hold still); off by default.
    static void setStill(bool still);
    // The picture of the pattern that frame `sequence` shows: the first one while still.
    static std::int64_t patternPicture(std::int64_t sequence);

    // A capture of `device` at width x height (as delivered, after orientation), at most
    // 1/fps seconds between frames, on a serial thread named `queueLabel`.
    Camera(int device, int width, int height, double fps, std::string queueLabel, FrameHandler handler);
    ~Camera() override;  // stops
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    void start();
    // Waits for a frame in the handler to finish; no frame is delivered after it returns. Not
    // from the handler itself.
    void stop();
    bool isRunning() const { return running_.load(); }

    int device() const { return device_; }
    int width() const { return width_; }
    int height() const { return height_; }
    double framesPerSecond() const { return fps_; }
    const std::string& queueLabel() const { return label_; }
    std::int64_t framesDelivered() const { return delivered_.load(); }

    // Draws frame `sequence` of a device's pattern into the planes (rows of the given strides):
    // diagonal luma bands that move one step a frame over a device-coloured background, so two
    // devices and two frames never look alike.
    static void drawTestPattern(int device, std::int64_t sequence, int width, int height, std::uint8_t* luma,
                                int lumaStride, std::uint8_t* chroma, int chromaStride);

private:
    void captureLoop();

    const int device_;
    const int width_;
    const int height_;
    const double fps_;
    const std::string label_;
    const FrameHandler handler_;
    // Rows padded as a camera pads them, so consumers must honour the strides.
    const int lumaStride_;
    const int chromaStride_;
    std::vector<std::uint8_t> luma_;
    std::vector<std::uint8_t> chroma_;

    std::mutex mutex_;
    std::condition_variable wake_;
    bool stopping_ = false;
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> delivered_{0};
    std::thread thread_;
};

}  // namespace media
