// The profile page: the signed-in member's own page from the Profile tab, then another
// member's page and a community's page, opened as a tapped name opens them, each left with
// Back before the next.
#include <memory>

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Strings.h"
#include "storage/APIStorage.h"

namespace tour {
namespace {

// Of the demo world: a member who is not yet a friend, and a community not yet joined, whose
// wall has a post signed by a member.
constexpr std::int64_t kMember = 16;
constexpr std::int64_t kCommunity = 30008;

// A screen left open by the step before closes first.
void backToTabs(Driver& d) { backToMain(d, 3); }

bool openPage(Driver& d, std::shared_ptr<TamorUser> user, std::shared_ptr<TamorGroup> group) {
    backToTabs(d);
    auto screens = LinkScreens::shared();
    if (!screens) return false;
    screens->showWall(user, group, nullptr);  // not yet through input: issue 54, item 12
    if (!waitForWallPage(d)) return false;
    d.wait(1.0);
    return true;
}

}  // namespace

std::vector<Step> profileSteps() {
    Step own;
    own.name = "profile-own";
    own.play = [](Driver& d) {
        backToTabs(d);
        if (isTablet(d) ? !chooseMenuRow(d, "WallDock") : !d.tap(core::Strings::localized("WallDock"))) return false;
        if (!waitForWallPage(d)) return false;
        d.wait(1.0);
        return true;
    };

    Step member;
    member.name = "profile-member";
    member.play = [](Driver& d) {
        auto user = APIStorage::sharedStorage()->getUser(kMember);
        if (!user) user = TamorUser::initWithDictionary({{"uid", kMember}, {"first_name", "..."}});
        return openPage(d, user, nullptr);
    };

    Step community;
    community.name = "profile-community";
    community.play = [](Driver& d) {
        auto group = APIStorage::sharedStorage()->getGroup(kCommunity);
        if (!group) group = TamorGroup::initWithDictionary({{"gid", kCommunity}, {"name", "..."}});
        return openPage(d, nullptr, group);
    };
    community.reset = [](Driver& d) {
        backToTabs(d);
        return true;
    };
    return {own, member, community};
}

}  // namespace tour
