#include "platform/core/Seam.h"
#include "shell/AudioScreens.h"

namespace {

std::shared_ptr<AudioScreens>& audioScreensSlot() {
    static std::shared_ptr<AudioScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<AudioScreens> AudioScreens::shared() { return audioScreensSlot(); }
void AudioScreens::setShared(std::shared_ptr<AudioScreens> screens) { audioScreensSlot() = std::move(screens); }

namespace {
const core::Seam audioScreensSeam{"AudioScreens", [] { return AudioScreens::shared() != nullptr; }};
}  // namespace
