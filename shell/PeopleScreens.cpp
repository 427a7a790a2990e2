#include "platform/core/Seam.h"
#include "shell/PeopleScreens.h"

namespace {

std::shared_ptr<PeopleScreens>& installed() {
    static std::shared_ptr<PeopleScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<PeopleScreens> PeopleScreens::shared() { return installed(); }

void PeopleScreens::setShared(std::shared_ptr<PeopleScreens> screens) { installed() = std::move(screens); }

namespace {
const core::Seam peopleScreensSeam{"PeopleScreens", [] { return PeopleScreens::shared() != nullptr; }};
}  // namespace
