#include "app/GroupsOnStart.h"

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "shell/ShellNeighbours.h"
#include "walls/GroupMembersViewController.h"
#include "walls/GroupTopicsViewController.h"
#include "walls/GroupsViewController.h"
#include "walls/WallViewController.h"

namespace app {

void installGroupsScreens() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Groups, [] {
        return GroupsViewController::initWithOwnerId(core::jsonToInt64(TamorAPIController::Instance()->user_id));
    });
    // The counters of the profile page that open community screens; the others keep theirs.
    WallViewController::Screens screens = WallViewController::screens();
    auto others = screens.counter;
    screens.counter = [others](const std::string& code, WallViewController& page) -> ui::ViewControllerPtr {
        if (code == "g" && page.ownerUser()) return GroupsViewController::initWithOwnerId(page.ownerUser()->uid.toInt64());
        if (auto group = page.ownerGroup()) {
            if (code == "fol") return GroupMembersViewController::initWithGidIsPublic(group->gid.toInt64(), group->type.toString() == "page");
            if (code == "top") return GroupTopicsViewController::initWithGid(group);
        }
        return others ? others(code, page) : nullptr;
    };
    WallViewController::setScreens(std::move(screens));
}

}  // namespace app
