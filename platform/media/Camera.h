#pragma once
// The camera: a capture device read through FFmpeg's device layer (the machine's video4linux2
// nodes, or any other input format, such as lavfi's test sources), its pictures brought to the
// size asked for (scaled and cropped to its shape, upright) and delivered in the bi-planar 4:2:0
// video-range layout a phone camera hands out (a luma plane, then one plane of interleaved Cb
// and Cr). Frames arrive one at a time on the capture's own serial thread.
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/Object.h"

struct AVFormatContext;
struct AVCodecContext;
struct AVFrame;
struct AVPacket;
struct SwsContext;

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

// Where a capture device's pictures come from: an FFmpeg input format and what it opens, such
// as {"video4linux2", "/dev/video0"} or {"lavfi", "testsrc2=size=352x288:rate=15"}.
struct CameraSource {
    std::string format;
    std::string url;
    std::string name;  // what the log calls it
};

class Camera : public core::Object {
public:
    using FrameHandler = std::function<void(const CameraFrame&)>;

    // The capture devices: device 0 is the back camera, device 1 the front one. Unless a test
    // or the tour named its own, these are the machine's video capture nodes in number order,
    // looked up once (the log says once what was found, or that there is none).
    static std::vector<CameraSource> devices();
    static int deviceCount();
    static void setDevices(std::vector<CameraSource> sources);
    // Forgets named devices: the machine's own are looked up again at the next question.
    static void useMachineDevices();

    // A capture of `device` at width x height (as delivered, upright), at least fps frames a
    // second where the device lets it choose, on a serial thread named `queueLabel`.
    Camera(int device, int width, int height, double fps, std::string queueLabel, FrameHandler handler);
    ~Camera() override;  // stops
    Camera(const Camera&) = delete;
    Camera& operator=(const Camera&) = delete;

    // Opens the device and starts delivering. False, with the reason in the log, when the device
    // does not exist or cannot be opened; the camera then delivers nothing.
    bool start();
    // Waits for a frame in the handler to finish; no frame is delivered after it returns. Not
    // from the handler itself.
    void stop();
    bool isRunning() const { return running_.load(); }

    int device() const { return device_; }
    const CameraSource& source() const { return source_; }
    int width() const { return width_; }
    int height() const { return height_; }
    double framesPerSecond() const { return fps_; }
    const std::string& queueLabel() const { return label_; }
    std::int64_t framesDelivered() const { return delivered_.load(); }

    // The newest picture delivered, tightly packed: width x height bytes of luma, then width x
    // height / 2 of interleaved chroma. False before the first picture.
    bool copyLatestFrame(std::vector<std::uint8_t>& nv12) const;

private:
    bool open(std::string& error);
    void close();
    void captureLoop();
    // Decoded picture -> the delivered layout; false when the picture cannot be converted.
    bool convert(const AVFrame* picture);
    // Sleeps until `at` or a stop; false on a stop.
    bool waitUntil(std::chrono::steady_clock::time_point at);
    static int interrupted(void* camera);

    const int device_;
    const CameraSource source_;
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

    // The capture thread's own between start() and stop().
    AVFormatContext* input_ = nullptr;
    AVCodecContext* decoder_ = nullptr;
    AVFrame* picture_ = nullptr;
    AVPacket* packet_ = nullptr;
    SwsContext* scaler_ = nullptr;
    int stream_ = -1;
    // A live device hands out pictures as they are filmed; any other input (a test source) is
    // read at the pace of its time stamps.
    bool live_ = false;

    mutable std::mutex latestMutex_;
    std::vector<std::uint8_t> latest_;

    std::mutex mutex_;
    std::condition_variable wake_;
    std::atomic<bool> stopping_{false};
    std::atomic<bool> running_{false};
    std::atomic<std::int64_t> delivered_{0};
    std::thread thread_;
};

}  // namespace media
