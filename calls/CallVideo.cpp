#include "calls/CallVideo.h"

#include <utility>

#include "calls/CallNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/NotificationCenter.h"

namespace {

bool oldSystem() { return core::Device::profile()->platformVersion.find("4.") != std::string::npos; }

}  // namespace

CallVideo::CallVideo(BodySink sink, std::size_t bodyLimit)
    : sink_(std::move(sink)),
      bodyLimit_(bodyLimit),
      encoder_(oldSystem() ? kOldSystemWidth : kWidth, oldSystem() ? kOldSystemHeight : kHeight) {}

CallVideo::~CallVideo() {
    if (camera_) camera_->stop();
}

void CallVideo::setupCaptureSession(bool backCamera) {
    if (camera_) return;
    const int devices = media::Camera::deviceCount();
    if (devices <= 0) return;
    const int device = devices >= 2 && !backCamera ? 1 : 0;
    camera_ = std::make_shared<media::Camera>(device, encoder_.width(), encoder_.height(), kMinFramesPerSecond,
                                              "myQueue", [this](const media::CameraFrame& f) { encodeFrame(f); });
    // A camera that cannot be opened films nothing and shows nothing; the call goes on with
    // its sound (the camera said why in the log).
    if (!camera_->start()) {
        camera_ = nullptr;
        return;
    }
    core::NotificationCenter::defaultCenter().post(callnotes::kVideoCaptureDidStarted, camera_);
}

void CallVideo::stopCaptureSession() {
    core::NotificationCenter::defaultCenter().post(callnotes::kVideoCaptureDidStoped);
    if (auto camera = std::exchange(camera_, nullptr)) camera->stop();
}

void CallVideo::encodeFrame(const media::CameraFrame& frame) {
    const auto body = encoder_.encode(frame, bodyLimit_);
    if (!body.empty() && sink_) sink_(body.data(), body.size());
}

void CallVideo::handleVideoMessage(const std::uint8_t* data, std::size_t size) {
    if (auto picture = decoder_.decode(data, size))
        core::NotificationCenter::defaultCenter().post(callnotes::kCallReceivedFrame, picture);
}
