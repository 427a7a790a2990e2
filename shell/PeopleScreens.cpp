#include "shell/PeopleScreens.h"

namespace {

std::shared_ptr<PeopleScreens>& installed() {
    static std::shared_ptr<PeopleScreens> screens;
    return screens;
}

}  // namespace

std::shared_ptr<PeopleScreens> PeopleScreens::shared() { return installed(); }

void PeopleScreens::setShared(std::shared_ptr<PeopleScreens> screens) { installed() = std::move(screens); }
