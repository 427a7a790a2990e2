#include "calls/VoipAudio.h"

#include <algorithm>
#include <array>

#include "calls/CallMusic.h"
#include "platform/core/Log.h"
#include "platform/core/Seam.h"

namespace {
std::shared_ptr<CallMusic>& installedMusic() {
    static std::shared_ptr<CallMusic> music;
    return music;
}
}  // namespace

std::shared_ptr<CallMusic> CallMusic::shared() { return installedMusic(); }
void CallMusic::setShared(std::shared_ptr<CallMusic> music) { installedMusic() = std::move(music); }

VoipAudio::VoipAudio(std::shared_ptr<media::SoundDevice> device, BodySink sink)
    : device_(std::move(device)), sink_(std::move(sink)) {
    speex_bits_init(&encodeBits_);
    speex_bits_init(&decodeBits_);
    encoder_ = speex_encoder_init(speex_lib_get_mode(SPEEX_MODEID_WB));
    int quality = kEncoderQuality;
    speex_encoder_ctl(encoder_, SPEEX_SET_QUALITY, &quality);
    decoder_ = speex_decoder_init(speex_lib_get_mode(SPEEX_MODEID_NB));
    speex_decoder_ctl(decoder_, SPEEX_GET_FRAME_SIZE, &decoderFrameSize_);
    decoded_.resize(static_cast<std::size_t>(decoderFrameSize_));
    if (device_) {
        device_->setInputCallback([this](const std::int16_t* s, std::size_t n) { audioInputCallback(s, n); });
        device_->setRenderCallback([this](std::int16_t* s, std::size_t n) { audioRenderCallback(s, n); });
    }
}

VoipAudio::~VoipAudio() {
    if (device_) device_->stop();
    speex_encoder_destroy(encoder_);
    speex_decoder_destroy(decoder_);
    speex_bits_destroy(&encodeBits_);
    speex_bits_destroy(&decodeBits_);
}

void VoipAudio::resetForCall() {
    playback_.reset();
    capture_.reset();
}

void VoipAudio::startAudioCapture() {
    if (auto music = CallMusic::shared()) music->stopPlaying();
    if (capturing_) return;
    capturing_ = true;
    if (device_ && !device_->start()) core::logError("call audio: the sound device did not start; the call has no sound");
}

void VoipAudio::stopAudioCapture() {
    if (capturing_) {
        capturing_ = false;
        if (device_) device_->stop();
    }
}

void VoipAudio::setSpeakerOn(bool on) {
    speakerOn_ = on;
    if (device_) device_->setSpeakerRoute(on);
}

void VoipAudio::audioInputCallback(const std::int16_t* samples, std::size_t frames) {
    if (mute_) return;  // nothing captured while muted is stored or counted
    captureBytes(reinterpret_cast<const std::uint8_t*>(samples), frames * 2);
}

int VoipAudio::captureBytes(const std::uint8_t* bytes, std::size_t count) {
    // Half a ring at a time, encoding in between, so a device that hands over a long buffer
    // never overruns audio still waiting for the encoder.
    constexpr std::size_t kChunk = CaptureRing::kSize / 2;
    int frames = 0;
    while (count > 0) {
        const std::size_t n = std::min(count, kChunk);
        capture_.write(bytes, n);
        frames += capture_.drainFrames([this](const std::int16_t* frame) { encodeFrame(frame); });
        bytes += n;
        count -= n;
    }
    return frames;
}

void VoipAudio::encodeFrame(const std::int16_t* samples) {
    speex_bits_reset(&encodeBits_);
    speex_encode_int(encoder_, const_cast<std::int16_t*>(samples), &encodeBits_);
    std::array<std::uint8_t, 1 + kMaxBitsBytes> body{};
    const int written = speex_bits_write(&encodeBits_, reinterpret_cast<char*>(body.data() + 1),
                                         static_cast<int>(kMaxBitsBytes));
    if (written <= 0) return;  // a frame that encodes to nothing is dropped
    body[0] = kAudioMarker;
    if (sink_) sink_(body.data(), 1 + static_cast<std::size_t>(written));
    bodiesSent_.fetch_add(1, std::memory_order_relaxed);
}

void VoipAudio::callDidReceiveAudio(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return;
    speex_bits_read_from(&decodeBits_, reinterpret_cast<const char*>(data), static_cast<int>(size));
    while (speex_decode_int(decoder_, &decodeBits_, decoded_.data()) == 0) {
        processAudio(reinterpret_cast<const std::uint8_t*>(decoded_.data()), decoded_.size() * 2);
        blocksDecoded_.fetch_add(1, std::memory_order_relaxed);
        if (speex_bits_remaining(&decodeBits_) <= 0) break;
    }
}

void VoipAudio::processAudio(const std::uint8_t* bytes, std::size_t count) { playback_.processAudio(bytes, count); }

void VoipAudio::audioRenderCallback(std::int16_t* samples, std::size_t frames) {
    playback_.render(reinterpret_cast<std::uint8_t*>(samples), frames * 2);
}

namespace {
const core::Seam callMusicSeam{"CallMusic", [] { return CallMusic::shared() != nullptr; }};
}  // namespace
