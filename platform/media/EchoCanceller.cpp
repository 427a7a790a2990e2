#include "platform/media/EchoCanceller.h"

#include <speex/speex_echo.h>
#include <speex/speex_preprocess.h>
#include <speex/speex_resampler.h>

#include <algorithm>

namespace media {

EchoCanceller::EchoCanceller(int playedRate)
    : playedRate_(playedRate), frameReference_(kFrame), cleaned_(kStep) {
    echo_ = speex_echo_state_init(static_cast<int>(kStep), kTailSamples);
    int rate = kRate;
    speex_echo_ctl(echo_, SPEEX_ECHO_SET_SAMPLING_RATE, &rate);
    preprocess_ = speex_preprocess_state_init(static_cast<int>(kStep), kRate);
    int on = 1;
    speex_preprocess_ctl(preprocess_, SPEEX_PREPROCESS_SET_DENOISE, &on);
    // The echo the filter has not learnt yet (or cannot, as the room changes) is suppressed too.
    speex_preprocess_ctl(preprocess_, SPEEX_PREPROCESS_SET_ECHO_STATE, echo_);
    if (playedRate_ != kRate) {
        int error = 0;
        resampler_ = speex_resampler_init(1, static_cast<spx_uint32_t>(playedRate_), kRate, SPEEX_RESAMPLER_QUALITY_VOIP, &error);
    }
}

EchoCanceller::~EchoCanceller() {
    if (resampler_) speex_resampler_destroy(resampler_);
    speex_preprocess_state_destroy(preprocess_);
    speex_echo_state_destroy(echo_);
}

void EchoCanceller::reset() {
    speex_echo_state_reset(echo_);
    if (resampler_) speex_resampler_reset_mem(resampler_);
    std::lock_guard lock(referenceMutex_);
    reference_.clear();
}

void EchoCanceller::played(const std::int16_t* samples, std::size_t count) {
    const std::int16_t* at = samples;
    std::size_t n = count;
    if (resampler_) {
        resampled_.resize(count * kRate / static_cast<std::size_t>(playedRate_) + 16);
        auto in = static_cast<spx_uint32_t>(count);
        auto out = static_cast<spx_uint32_t>(resampled_.size());
        speex_resampler_process_int(resampler_, 0, samples, &in, resampled_.data(), &out);
        at = resampled_.data();
        n = out;
    }
    std::lock_guard lock(referenceMutex_);
    reference_.insert(reference_.end(), at, at + n);
    if (reference_.size() > kMaxReference)
        reference_.erase(reference_.begin(), reference_.end() - static_cast<std::ptrdiff_t>(kKeptReference));
}

void EchoCanceller::process(std::int16_t* frame) {
    {
        std::lock_guard lock(referenceMutex_);
        // Before the speaker has played anything, or when it fell behind, the reference is silence.
        const std::size_t have = std::min(reference_.size(), kFrame);
        std::copy_n(reference_.begin(), have, frameReference_.begin());
        std::fill(frameReference_.begin() + static_cast<std::ptrdiff_t>(have), frameReference_.end(), 0);
        reference_.erase(reference_.begin(), reference_.begin() + static_cast<std::ptrdiff_t>(have));
    }
    for (std::size_t at = 0; at < kFrame; at += kStep) {
        speex_echo_cancellation(echo_, frame + at, frameReference_.data() + at, cleaned_.data());
        speex_preprocess_run(preprocess_, cleaned_.data());
        std::copy(cleaned_.begin(), cleaned_.end(), frame + at);
    }
}

}  // namespace media
