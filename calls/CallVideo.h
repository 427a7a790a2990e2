#pragma once
// The video of a call: the camera that films the member, the encoder that turns its pictures
// into video message bodies for the send queue, and the decoder that turns the peer's video
// messages into pictures for the renderer.
//
// Threads: set-up and stop on the main thread; encoding on the camera's queue "myQueue";
// decoding on the session's receive thread.
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

#include "calls/CallVideoCodec.h"
#include "platform/media/Camera.h"

class CallVideo {
public:
    using BodySink = std::function<void(const std::uint8_t* body, std::size_t size)>;

    // The encoder's picture size, portrait; the older system films smaller.
    static constexpr int kWidth = 288;
    static constexpr int kHeight = 352;
    static constexpr int kOldSystemWidth = 144;
    static constexpr int kOldSystemHeight = 192;
    static constexpr double kMinFramesPerSecond = 15;

    // sink takes each encoded body (the engine queues it for sending); bodyLimit is the
    // largest body the connection carries.
    CallVideo(BodySink sink, std::size_t bodyLimit);
    ~CallVideo();

    // Main thread. Starts the camera (the front one unless back is asked for, when the device
    // has two) and posts "videoCaptureDidStarted" with it; does nothing when one runs, there
    // is no camera, or the camera cannot be opened.
    void setupCaptureSession(bool backCamera);
    // Main thread. Posts "videoCaptureDidStoped", then stops the camera; a picture being
    // encoded finishes first.
    void stopCaptureSession();
    std::shared_ptr<media::Camera> captureSession() const { return camera_; }

    // Receive thread: one video message's payload; a decoded picture is posted as
    // "callReceivedFrame" on this thread.
    void handleVideoMessage(const std::uint8_t* data, std::size_t size);

    const CallVideoEncoder& encoder() const { return encoder_; }

private:
    void encodeFrame(const media::CameraFrame& frame);

    BodySink sink_;
    std::size_t bodyLimit_;
    CallVideoEncoder encoder_;
    CallVideoDecoder decoder_;
    std::shared_ptr<media::Camera> camera_;
};
