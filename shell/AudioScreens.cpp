#include "shell/AudioScreens.h"

namespace {

std::shared_ptr<AudioScreens>& slot() {
    static std::shared_ptr<AudioScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<AudioScreens> AudioScreens::shared() { return slot(); }
void AudioScreens::setShared(std::shared_ptr<AudioScreens> screens) { slot() = std::move(screens); }
