#include "shell/MediaScreens.h"

namespace {

std::shared_ptr<MediaScreens>& slot() {
    static std::shared_ptr<MediaScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<MediaScreens> MediaScreens::shared() { return slot(); }
void MediaScreens::setShared(std::shared_ptr<MediaScreens> screens) { slot() = std::move(screens); }
