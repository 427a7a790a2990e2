#include "platform/media/OutputVolume.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace media {
namespace {

std::atomic<float>& stored() {
    static std::atomic<float> level{1.0f};
    return level;
}

}  // namespace

float OutputVolume::level() { return stored().load(); }

void OutputVolume::setLevel(float level) {
    if (!std::isfinite(level)) return;
    stored().store(std::clamp(level, 0.0f, 1.0f));
}

void OutputVolume::apply(short* samples, unsigned long count) {
    const float level = stored().load();
    if (level >= 1.0f) return;
    for (unsigned long i = 0; i < count; ++i) samples[i] = static_cast<short>(std::lround(samples[i] * level));
}

}  // namespace media
