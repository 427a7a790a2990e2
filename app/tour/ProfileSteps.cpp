// The profile page: the signed-in member's own page from the Profile tab, then another
// member's page reached through a friend's friends, and from it a community of hers, each
// opened by tapping its name in a list.
#include <functional>
#include <memory>
#include <string>

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "platform/ui/ScreenImage.h"
#include "walls/WallViewController.h"

namespace tour {
namespace {

// Of the demo world: a member who is not yet a friend, and a community not yet joined, whose
// wall has a post signed by a member.
constexpr std::int64_t kMember = 16;
constexpr std::int64_t kCommunity = 30008;

// Friends of the member who are also Lily's: her page is reached through any of them.
constexpr const char* kVia[] = {"Анна Петрова", "James Walker", "Ольга Павлова"};
constexpr const char* kMemberName = "Lily Foster";
constexpr const char* kCommunityName = "Indie music finds";

// A screen left open by the step before closes first.
void backToTabs(Driver& d) { backToMain(d, 5); }

std::shared_ptr<WallViewController> pageInFront() { return std::dynamic_pointer_cast<WallViewController>(frontScreen()); }

// Runs until the page in front is the one `is` looks for, with its wall's first page.
bool waitForPageOf(Driver& d, const std::function<bool(WallViewController&)>& is) {
    auto loaded = [&] {
        auto page = pageInFront();
        return page && is(*page) && !page->loading && page->wallPostsUpdateTime > 0;
    };
    if (!d.waitUntil("the page's wall", loaded, 15)) return false;
    d.wait(1.0);
    return true;
}

bool isMember(WallViewController& page) { return page.ownerUser() && page.ownerUser()->uid.toInt64() == kMember; }

// Lily's page as a member finds her: the Friends tab, a friend they share, that friend's friends.
bool openMemberPage(Driver& d) {
    backToTabs(d);
    if (!showMainTab(d, "Friends")) return false;
    const gfx::Size screen = ui::screenSize();
    const gfx::Point high{screen.width * 0.6, screen.height * 0.35}, low{screen.width * 0.6, screen.height * 0.7};
    std::string via;
    for (int drags = 0; via.empty() && drags < 8; ++drags) {
        for (const char* name : kVia)
            if (via.empty() && d.waitForView(name, drags == 0 ? 3 : 0.2)) via = name;
        if (!via.empty()) break;
        if (!d.swipe(low, high, 0.4)) return false;
        d.wait(0.8);  // the list coasts to a stop
    }
    if (via.empty() || !d.tap(via)) return false;
    if (!waitForPageOf(d, [](WallViewController& page) { return page.ownerUser() && !isMember(page); })) return false;
    if (!tapPageCounter(d, "f") || !d.waitForView(kMemberName, 15)) return false;
    d.wait(0.5);
    return d.tap(kMemberName) && waitForPageOf(d, isMember);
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
    member.play = openMemberPage;

    Step community;
    community.name = "profile-community";
    community.play = [](Driver& d) {
        // From Lily's page, her communities, then one the member has not joined.
        auto page = pageInFront();
        if (!(page && isMember(*page)) && !openMemberPage(d)) return false;
        if (!tapPageCounter(d, "g") || !d.waitForView(kCommunityName, 15)) return false;
        d.wait(0.5);
        return d.tap(kCommunityName) && waitForPageOf(d, [](WallViewController& p) {
                   return p.ownerGroup() && p.ownerGroup()->gid.toInt64() == kCommunity;
               });
    };
    community.reset = [](Driver& d) {
        backToTabs(d);
        return true;
    };
    return {own, member, community};
}

}  // namespace tour
