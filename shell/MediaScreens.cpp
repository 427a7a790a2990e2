#include "platform/core/Seam.h"
#include "shell/MediaScreens.h"

namespace {

std::shared_ptr<MediaScreens>& mediaScreensSlot() {
    static std::shared_ptr<MediaScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<MediaScreens> MediaScreens::shared() { return mediaScreensSlot(); }
void MediaScreens::setShared(std::shared_ptr<MediaScreens> screens) { mediaScreensSlot() = std::move(screens); }

namespace {
const core::Seam mediaScreensSeam{"MediaScreens", [] { return MediaScreens::shared() != nullptr; }};
}  // namespace
