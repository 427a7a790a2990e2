// The profile page: the signed-in member's own page from the Profile tab, then another
// member's page and a community's page, reached through a friend's page and its friends and
// communities, each left with Back before the next.
#include <memory>

#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "platform/ui/ScreenImage.h"
#include "views/UISegmentedControlMy.h"
#include "walls/WallViewController.h"

namespace tour {
namespace {

// Of the demo world: a friend, one of her friends who is not yet the member's, and one of her
// communities the member has not joined, whose wall has a post signed by a member.
// The lists show a member's first and last names apart; the last names are found.
constexpr const char* kFriend = "Петрова";
constexpr const char* kMember = "Foster";
constexpr const char* kCommunity = "Indie music finds";

// A screen left open by the step before closes first.
void backToTabs(Driver& d) { backToMain(d, 3); }

// A page opened from a list: in front once its wall has come.
bool pageInFront(Driver& d) {
    auto page = [] { return std::dynamic_pointer_cast<WallViewController>(frontScreen()) != nullptr; };
    if (!d.waitUntil("the page in front", page, 10) || !waitForWallPage(d)) return false;
    d.wait(0.5);
    return true;
}

// The friend's page from the Friends list.
bool openFriendPage(Driver& d) {
    backToTabs(d);
    if (!showMainTab(d, "Friends")) return false;
    return tapNameInList(d, kFriend) && pageInFront(d);
}

// A page reached from the friend's page: her counter's list, then the name in it.
bool openThroughFriend(Driver& d, const std::string& counter, const std::string& name) {
    if (!openFriendPage(d) || !tapPageCounter(d, counter)) return false;
    d.wait(0.8);
    if (!tapNameInList(d, name) || !pageInFront(d)) return false;
    // Back on the wall side, at its top.
    if (auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen()); page && page->BarViewSegment &&
                                                                                 !page->BarViewSegment->segments().empty())
        if (!showPageWall(d, *page)) return false;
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
    member.play = [](Driver& d) { return openThroughFriend(d, "f", kMember); };

    Step community;
    community.name = "profile-community";
    community.play = [](Driver& d) { return openThroughFriend(d, "g", kCommunity); };
    community.reset = [](Driver& d) {
        backToTabs(d);
        return true;
    };
    return {own, member, community};
}

}  // namespace tour
