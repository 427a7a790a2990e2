// The profile page against the simulator: the signed-in member's own page, another member's
// and a community's show their header, information and wall; the wall pages to its end; a
// friend request, joining a community and deleting a post reach the service.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>

#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "media/MediaNotifications.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/SimState.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "tests/walls/WallsSimFixture.h"
#include "walls/GroupsNotifications.h"
#include "walls/NewWallPostViewController.h"
#include "walls/WallViewController.h"

namespace {

constexpr std::int64_t kPageOwner = 1;
constexpr std::int64_t kStranger = 16;  // neither a friend nor asking to be one
constexpr std::int64_t kCommunity = 30008;  // the demo member has not joined it

constexpr int kExtraPosts = 25;

// The demo world with more posts on the demo member's wall than two pages hold.
void addPosts(core::Json& world) {
    const std::int64_t base = world["time_base"].get<std::int64_t>();
    for (int i = 0; i < kExtraPosts; ++i)
        world["walls"].push_back({{"id", 5000 + i},
                                  {"owner_id", kPageOwner},
                                  {"to_id", kPageOwner},
                                  {"from_id", kPageOwner},
                                  {"date", base - 86400 * 40 - i * 600},
                                  {"text", "note " + std::to_string(i)},
                                  {"comments", {{"count", 0}, {"can_post", 1}}},
                                  {"likes", {{"count", 0}, {"user_likes", 0}, {"can_like", 1}, {"can_publish", 1}}}});
}

class WallPageSim : public WallsSimFixture {
protected:
    static void SetUpTestSuite() { startSimulator(addPosts); }
    static void TearDownTestSuite() { stopSimulator(); }

    void TearDown() override {
        core::NotificationCenter::defaultCenter().removeObserver(this);
        page.reset();  // held by the stack until the fixture lets it go
        WallsSimFixture::TearDown();
    }

    // The page shown in a window, configured for its owner, once its first answers are in.
    void open(const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group) {
        page = WallViewController::init();
        nav = ui::NavigationController::initWithRootViewController(page);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The page's first answers: its wall, its photos and the owner's full record.
        std::set<std::string> answered;
        const std::string guid = page->guid();
        for (const char* name : {kWallDidLoaded, kPhotosAllDidFinishLoadingWithStatus, kUserDidLoaded, kGroupDidFinishLoading})
            core::NotificationCenter::defaultCenter().addObserver(this, name, [&answered, guid](const core::Notification& n) {
                auto request = n.objectAs<TamorRequest>();
                if (!request || request->senderGUID == guid) answered.insert(n.name);
            });
        if (user) page->setUser(user);
        if (group) page->setGroup(group);
        const char* owner = user ? kUserDidLoaded : kGroupDidFinishLoading;
        ASSERT_TRUE(core::RunLoop::main().runUntil(
            [&] {
                return answered.count(kWallDidLoaded) && answered.count(kPhotosAllDidFinishLoadingWithStatus) &&
                       answered.count(owner) && !page->loading;
            },
            15));
        core::NotificationCenter::defaultCenter().removeObserver(this);
    }
    static std::shared_ptr<TamorUser> member(std::int64_t uid) {
        return TamorUser::initWithDictionary({{"uid", uid}, {"first_name", "..."}});
    }
    std::int64_t wallCount(std::int64_t owner) {
        return sim_->withState([&](sim::SimState& s) {
            const auto& walls = s.world.collection("walls");
            return static_cast<std::int64_t>(std::count_if(walls.begin(), walls.end(), [&](const core::Json& p) {
                return core::jsonInt64(p, "owner_id") == owner;
            }));
        });
    }
    // The second segment shows the information page with its rows in place.
    void showInformation() {
        page->BarViewSegment->setSelectedSegmentIndex(1);
        EXPECT_FALSE(page->InfoView->isHidden());
        EXPECT_TRUE(page->WallTable->isHidden());
        page->InfoTable->layoutIfNeeded();
        EXPECT_FALSE(page->InfoTable->visibleCells().empty());
        page->BarViewSegment->setSelectedSegmentIndex(0);
    }
    // Asks for the loading row as the table would when it comes into view.
    void showLoadingRow() { page->tableViewCellForRowAtIndexPath(*page->WallTable, {2, 0}); }

    std::shared_ptr<WallViewController> page;
};

}  // namespace

TEST_F(WallPageSim, OwnPageShowsHeaderInformationAndWallAndPagesToTheEnd) {
    open(member(kPageOwner), nullptr);
    if (HasFatalFailure()) return;
    EXPECT_TRUE(page->isOwnPage());
    EXPECT_NE(page->NameLabel->text(), "...");
    EXPECT_FALSE(page->showsAddButton());
    EXPECT_FALSE(page->showsMessageButton());
    EXPECT_TRUE(page->canPost());
    // Own page with photos: no button row, the strip and the write bar.
    EXPECT_EQ(page->profileHeight, 110 + 64 + 39);
    EXPECT_EQ(page->photosScrollParent->frame().y(), 103);
    EXPECT_EQ(page->writeNewPostButton->frame().y(), 177);
    EXPECT_EQ(page->statusSection, 0);
    EXPECT_NE(std::find(page->counterType.begin(), page->counterType.end(), "f"), page->counterType.end());
    EXPECT_FALSE(page->hasActionSection());
    showInformation();

    const std::int64_t total = wallCount(kPageOwner);
    ASSERT_GT(total, WallViewController::kWallPageSize);
    EXPECT_EQ(page->totalWallPostsCount, total);
    EXPECT_EQ(page->wallPosts.size(), static_cast<std::size_t>(WallViewController::kWallPageSize));
    for (int guard = 0; guard < 10 && !page->endReached && static_cast<std::int64_t>(page->wallPosts.size()) < total;
         ++guard) {
        showLoadingRow();
        EXPECT_TRUE(page->loading);
        showLoadingRow();  // a second look while the page is out sends nothing more
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return !page->loading; }, 15));
    }
    EXPECT_EQ(static_cast<std::int64_t>(page->wallPosts.size()), total);
    showLoadingRow();
    EXPECT_FALSE(page->loading);
}

TEST_F(WallPageSim, AnotherMembersPageOffersFriendshipAndTheRequestReachesTheService) {
    open(member(kStranger), nullptr);
    if (HasFatalFailure()) return;
    EXPECT_FALSE(page->isOwnPage());
    EXPECT_EQ(page->ownerUser()->friendState.toInt(), 0);
    EXPECT_TRUE(page->showsAddButton());
    EXPECT_TRUE(page->showsMessageButton());
    EXPECT_FALSE(page->showsCallButton());
    EXPECT_EQ(page->profileHeight, 110 + 43 + 64 + 39);
    EXPECT_EQ(page->actionRowCount(), 0);
    // Both buttons share the row: 145 wide in portrait, 225 on a 480-point phone turned.
    EXPECT_EQ(page->addToFriendsButton->frame(), (ui::Rect{10, 104, 145, 34}));
    EXPECT_EQ(page->writeMessageButton->frame(), (ui::Rect{165, 104, 145, 34}));
    EXPECT_EQ(page->photosScrollParent->frame().y(), 145);
    page->updateProfileCellForOrientation(core::Orientation::LandscapeLeft);
    EXPECT_EQ(page->addToFriendsButton->frame(), (ui::Rect{11, 104, 225, 34}));
    EXPECT_EQ(page->writeMessageButton->frame(), (ui::Rect{245, 104, 225, 34}));
    page->updateProfileCellForOrientation(core::Orientation::Portrait);

    ui::AlertView alert("", "", {}, "No", {"Yes"});
    alert.setTag(WallViewController::kAddFriendAlert);
    page->alertViewDidDismissWithButtonIndex(alert, 1);
    EXPECT_EQ(page->ownerUser()->friendState.toInt(), 1);
    EXPECT_FALSE(page->showsAddButton());
    EXPECT_EQ(page->actionRowCount(), 1);
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] { return sim_->withState([](sim::SimState& s) { return s.world.hasRequest(kPageOwner, kStranger); }); }, 15));

    // Withdrawing the request needs no confirmation.
    page->actionRowSelected();
    EXPECT_EQ(page->ownerUser()->friendState.toInt(), 0);
    EXPECT_TRUE(core::RunLoop::main().runUntil(
        [&] { return sim_->withState([](sim::SimState& s) { return !s.world.hasRequest(kPageOwner, kStranger); }); }, 15));
}

TEST_F(WallPageSim, CommunityPageJoinsAtOnceAndShowsItsWall) {
    auto group = TamorGroup::initWithDictionary({{"gid", kCommunity}, {"name", "..."}});
    open(nullptr, group);
    if (HasFatalFailure()) return;
    EXPECT_EQ(page->ownerId(), -kCommunity);
    EXPECT_EQ(page->OnlineLabel->text(), core::Strings::localized("group"));
    EXPECT_EQ(page->wallPosts.size(), static_cast<std::size_t>(wallCount(-kCommunity)));
    EXPECT_TRUE(page->showsAddButton());
    EXPECT_FALSE(page->showsMessageButton());
    EXPECT_TRUE(page->hasActionSection());
    EXPECT_EQ(page->actionRowCount(), 0);
    showInformation();

    page->addToFriendsButtonPressd();
    EXPECT_FALSE(page->showsAddButton());
    EXPECT_EQ(page->actionRowCount(), 1);
    auto member = [&] {
        return sim_->withState([](sim::SimState& s) {
            for (const auto& g : s.world.collection("groups"))
                if (core::jsonInt64(g, "gid") == kCommunity)
                    if (const core::Json* members = core::jsonArrayIf(g, "members"))
                        for (const auto& m : *members)
                            if (core::jsonToInt64(m) == kPageOwner) return true;
            return false;
        });
    };
    EXPECT_TRUE(core::RunLoop::main().runUntil(member, 15));
    page->actionRowSelected();
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return !member(); }, 15));
}

TEST_F(WallPageSim, DeletingOwnPostReachesTheServiceAndOthersCannotBeDeleted) {
    open(member(kPageOwner), nullptr);
    if (HasFatalFailure()) return;
    const std::int64_t before = wallCount(kPageOwner);
    const int total = page->totalWallPostsCount;
    // Every post on the own wall may go, whoever wrote it.
    auto& table = *page->WallTable;
    table.layoutIfNeeded();
    ASSERT_EQ(page->tableViewEditingStyleForRowAtIndexPath(table, {1, 0}), ui::TableViewCellEditingStyle::Delete);
    const std::int64_t id = page->wallPosts[0]->id.toInt64();
    page->tableViewCommitEditingStyleForRowAtIndexPath(table, ui::TableViewCellEditingStyle::Delete, {1, 0});
    EXPECT_EQ(page->totalWallPostsCount, total - 1);
    EXPECT_EQ(page->wallPostsPids.count(id), 0u);
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return wallCount(kPageOwner) == before - 1; }, 15));

    TamorPost foreign;
    foreign.from_id = TamorValue(kStranger);
    foreign.to_id = TamorValue(kStranger);
    EXPECT_FALSE(page->canDeletePost(foreign));
}

TEST_F(WallPageSim, TabletPageStartsBelowTheHeaderBarAt480Wide) {
    core::Device::configure(core::DeviceProfile::tablet());
    open(member(kStranger), nullptr);
    const bool failed = HasFatalFailure();
    if (!failed) {
        EXPECT_EQ(page->WallTable->frame().y(), 40);
        EXPECT_EQ(WallViewController::headerWidth(core::Orientation::LandscapeLeft), 480);
        EXPECT_EQ(page->addToFriendsButton->frame(), (ui::Rect{10, 104, 225, 34}));
        EXPECT_EQ(page->writeMessageButton->frame(), (ui::Rect{245, 104, 225, 34}));
        page->WallTable->layoutIfNeeded();
        EXPECT_FALSE(page->WallTable->visibleCells().empty());
    }
    window.reset();
    nav.reset();
    page.reset();
    core::Device::configure(core::DeviceProfile::phone());
}

TEST_F(WallPageSim, AuthorAvatarOpensTheAuthorsPageAndTheOwnersScrollsToTheTop) {
    open(member(kPageOwner), nullptr);
    if (HasFatalFailure()) return;
    auto& table = *page->WallTable;
    table.setContentOffset({0, 300});
    page->tapAvatar(kPageOwner);
    EXPECT_EQ(table.contentOffset().y, 0);
    EXPECT_EQ(nav->viewControllers().size(), 1u);

    // Another author, cached by the wall answer, gets a page of their own on top.
    std::int64_t other = 0;
    for (const auto& post : page->wallPosts)
        if (post->from_id.toInt64() != kPageOwner && post->from_id.toInt64() > 0) other = post->from_id.toInt64();
    ASSERT_NE(other, 0);
    page->tapAvatar(other);
    core::RunLoop::main().runUntil([&] { return nav->viewControllers().size() == 2; }, 5);
    ASSERT_EQ(nav->viewControllers().size(), 2u);
    auto opened = std::dynamic_pointer_cast<WallViewController>(nav->viewControllers().back());
    ASSERT_TRUE(opened);
    EXPECT_EQ(opened->ownerId(), other);
}

// The photo button: without a camera the library picker opens at once; the picked photo opens
// the composer for the page's owner with the photo attached.
TEST_F(WallPageSim, ThePhotoButtonHandsThePickedPhotoToTheComposer) {
    open(member(kPageOwner), nullptr);
    if (HasFatalFailure()) return;
    ASSERT_FALSE(ui::ImagePickerController::isSourceTypeAvailable(ui::ImagePickerControllerSourceType::Camera));
    page->writeNewPhotoButton->sendActionsForControlEvents(ui::ControlEventTouchUpInside);
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(nav->presentedViewController());
    ASSERT_TRUE(picker) << "no library picker";
    EXPECT_EQ(picker->sourceType(), ui::ImagePickerControllerSourceType::PhotoLibrary);
    core::RunLoop::main().runUntil([] { return false; }, 0.6);  // the picker slides in before a pick

    ui::ImagePickerMediaInfo info;
    info.mediaType = ui::kMediaTypeImage;
    gfx::Context c({40, 30});
    c.setFillColor(gfx::Color::rgb255(200, 90, 40));
    c.fillRect({0, 0, 40, 30});
    info.originalImage = c.makeImage();
    page->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, info);
    auto composerNav = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(composerNav) << "no composer";
    auto composer = std::dynamic_pointer_cast<NewWallPostViewController>(composerNav->topViewController());
    ASSERT_TRUE(composer);
    EXPECT_EQ(composer->attachments.size(), 1u);
    EXPECT_EQ(composer->ownerUser, page->ownerUser());
    nav->dismissModalViewControllerAnimated(false);
}

// A post's counts changed on its comments screen reach its row on the wall, whichever copy of
// the post the screen held.
TEST_F(WallPageSim, CountsChangedOnAPostsCommentsShowOnTheWall) {
    struct Opened : ui::ViewController {};
    std::shared_ptr<TamorPost> shown;
    WallViewController* told = nullptr;
    auto saved = WallViewController::screens();
    auto screens = saved;
    screens.postComments = [&](const std::shared_ptr<TamorPost>& post, WallViewController& from) -> ui::ViewControllerPtr {
        shown = post;
        told = &from;
        return std::make_shared<Opened>();
    };
    WallViewController::setScreens(screens);
    open(member(kPageOwner), nullptr);
    if (!HasFatalFailure()) {
        page->WallTable->layoutIfNeeded();
        page->tableViewDidSelectRowAtIndexPath(*page->WallTable, {1, 0});
        EXPECT_TRUE(std::dynamic_pointer_cast<Opened>(nav->topViewController()));
        EXPECT_EQ(told, page.get());
        ASSERT_EQ(shown, page->wallPosts[0]);

        auto copy = TamorPost::initWithDictionary(
            {{"id", shown->id.toInt64()}, {"to_id", shown->to_id.toInt64()}, {"from_id", shown->from_id.toInt64()},
             {"likes", {{"count", 99}, {"user_likes", 1}}}, {"comments", {{"count", 42}}}});
        page->postCountsDidChange(copy);
        EXPECT_EQ(page->wallPosts[0]->likes->count.toInt64(), 99);
        EXPECT_EQ(page->wallPosts[0]->comments->count.toInt64(), 42);
    }
    WallViewController::setScreens(saved);
}

// The friends list is titled with the genitive name on the own page and, in Russian, on
// another member's; in English another member's plain first name.
TEST_F(WallPageSim, TheFriendsListIsTitledWithTheGenitiveName) {
    auto named = [](std::int64_t uid, const char* first, const char* genitive) {
        auto user = TamorUser::initWithDictionary({{"uid", uid}, {"first_name", first}, {"last_name", "Lee"}});
        user->first_name_gen = TamorValue(std::string(genitive));
        return user;
    };
    auto user = named(kStranger, "Anna", "Annas");
    auto own = named(kPageOwner, "Max", "Maxes");
    const struct {
        std::shared_ptr<TamorUser> owner;
        const char* language;
        const char* name;
    } cases[] = {{own, "en", "Maxes"}, {user, "en", "Anna"}, {user, "ru", "Annas"}};
    for (const auto& c : cases) {
        core::Strings::setPreferredLanguage(c.language);
        auto shown = WallViewController::init();
        shown->setUser(c.owner);
        EXPECT_EQ(shown->friendsListName(), c.name) << c.language;
    }
    core::Strings::setPreferredLanguage("en");
}

// A member's status that names a track plays it and opens the player screen.
TEST_F(WallPageSim, AStatusTrackOpensThePlayerScreen) {
    struct PlayerScreen : ui::ViewController {};
    std::shared_ptr<TamorAudio> played;
    auto saved = WallViewController::screens();
    auto screens = saved;
    screens.playStatusAudio = [&](const std::shared_ptr<TamorAudio>& track) -> ui::ViewControllerPtr {
        played = track;
        return std::make_shared<PlayerScreen>();
    };
    WallViewController::setScreens(screens);
    open(member(kStranger), nullptr);
    if (!HasFatalFailure()) {
        auto track = std::make_shared<TamorAudio>();
        track->aid = TamorValue(77);
        track->owner_id = TamorValue(kStranger);
        page->ownerUser()->activity_audio = track;
        ASSERT_GE(page->statusSection, 0) << "the member has no status row";
        page->tableViewDidSelectRowAtIndexPath(*page->InfoTable, {page->statusSection, 0});
        EXPECT_EQ(played, track);
        EXPECT_TRUE(std::dynamic_pointer_cast<PlayerScreen>(nav->topViewController()));
    }
    WallViewController::setScreens(saved);
}
