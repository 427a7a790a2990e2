#include "platform/media/VoiceProcessingDevice.h"

#include <algorithm>

namespace media {

static_assert(SoundDevice::kInputRate == EchoCanceller::kRate, "the canceller works at the microphone's rate");

VoiceProcessingDevice::VoiceProcessingDevice(std::shared_ptr<SoundDevice> device) : device_(std::move(device)) {
    pending_.reserve(EchoCanceller::kFrame);
    device_->setInputCallback([this](const std::int16_t* s, std::size_t n) { microphone(s, n); });
    device_->setRenderCallback([this](std::int16_t* s, std::size_t n) { speaker(s, n); });
}

VoiceProcessingDevice::~VoiceProcessingDevice() { device_->stop(); }

bool VoiceProcessingDevice::start() {
    if (device_->isRunning()) return true;
    canceller_.reset();
    pending_.clear();
    device_->setSpeakerRoute(speakerRoute());
    return device_->start();
}

void VoiceProcessingDevice::stop() { device_->stop(); }

bool VoiceProcessingDevice::isRunning() const { return device_->isRunning(); }

void VoiceProcessingDevice::speaker(std::int16_t* samples, std::size_t frames) {
    if (render_) render_(samples, frames);
    else std::fill(samples, samples + frames, 0);
    canceller_.played(samples, frames);
}

void VoiceProcessingDevice::microphone(const std::int16_t* samples, std::size_t frames) {
    // Whole frames as they come (a device clocked in 20-ms periods adds no wait); a partial
    // frame waits for the rest.
    while (frames > 0) {
        const std::size_t take = std::min(frames, EchoCanceller::kFrame - pending_.size());
        pending_.insert(pending_.end(), samples, samples + take);
        samples += take;
        frames -= take;
        if (pending_.size() < EchoCanceller::kFrame) break;
        canceller_.process(pending_.data());
        if (input_) input_(pending_.data(), pending_.size());
        pending_.clear();
    }
}

std::shared_ptr<SoundDevice> withVoiceProcessing(std::shared_ptr<SoundDevice> device) {
    if (!device) return nullptr;
    return std::make_shared<VoiceProcessingDevice>(std::move(device));
}

}  // namespace media
