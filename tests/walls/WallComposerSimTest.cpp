// The post composer and the status editor against the simulator, opened from the member's own
// page: a post with text, two new photos and a place is published and shows on the wall, and a
// new status reaches the service and the page.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"
#include "people/ContactsNotifications.h"
#include "platform/core/Clock.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/MapView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "sim/SimState.h"
#include "tests/support/Fingers.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "walls/GroupsNotifications.h"
#include "walls/WallViewController.h"

namespace {

constexpr std::int64_t kAuthor = 1;

class WallComposerSim : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        sim_ = new sim::Simulator(sim::SimulatorOptions{});
        enginetest::startTrusted(*sim_);
    }
    static void TearDownTestSuite() { enginetest::stopTrusted(sim_); }
    static inline sim::Simulator* sim_ = nullptr;

    void SetUp() override {
        // Screens slide by the real clock here, whatever an earlier suite left it at.
        core::Clock::setNow(std::nullopt);
        core::RunLoop::main().setManualClock(false);
        std::filesystem::create_directories(core::Paths::documents());
        core::UserDefaults::setStandard(core::UserDefaults::open((data.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        page = WallViewController::init();
        nav = ui::NavigationController::initWithRootViewController(page);
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        // The page's own wall and the member's full record.
        std::set<std::string> answered;
        const std::string guid = page->guid();
        for (const char* name : {kWallDidLoaded, kUserDidLoaded})
            core::NotificationCenter::defaultCenter().addObserver(this, name, [&answered, guid](const core::Notification& n) {
                auto request = n.objectAs<TamorRequest>();
                if (!request || request->senderGUID == guid) answered.insert(n.name);
            });
        page->setUser(TamorUser::initWithDictionary({{"uid", kAuthor}, {"first_name", "..."}}));
        ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return answered.size() == 2 && !page->loading; }, 15));
        core::NotificationCenter::defaultCenter().removeObserver(this);
    }
    void TearDown() override {
        window.reset();
        nav.reset();
        page.reset();
        enginetest::forgetSession(*sim_);
        ui::Application::sharedApplication().resetForTesting();
    }
    core::Json lastPostOnDemoWall() {
        return sim_->withState([&](sim::SimState& s) {
            core::Json last;
            for (const auto& p : s.world.collection("walls"))
                if (core::jsonInt64(p, "owner_id") == kAuthor &&
                    (last.is_null() || core::jsonInt64(p, "id") > core::jsonInt64(last, "id")))
                    last = p;
            return last;
        });
    }
    static ui::ImagePickerMediaInfo photo(const gfx::Color& colour) {
        gfx::Context c({64, 48});
        c.setFillColor(colour);
        c.fillRect({0, 0, 64, 48});
        return {ui::kMediaTypeImage, c.makeImage(), {}, {}};
    }

    testsupport::TempDir data;
    std::shared_ptr<WallViewController> page;
    std::shared_ptr<ui::NavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

}  // namespace

// Opened and left by taps, as a finger does: Cancel on an empty composer closes it.
TEST_F(WallComposerSim, TheWallsComposerOpensAndCancelsByTaps) {
    ASSERT_TRUE(page->writeNewPostButton);
    ASSERT_TRUE(fingers::tap(*page->writeNewPostButton));
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return nav->presentedViewController() != nullptr; }, 2));
    auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(wrapper);
    auto composer = std::dynamic_pointer_cast<NewWallPostViewController>(wrapper->topViewController());
    ASSERT_TRUE(composer);
    fingers::settle(0.6);  // the screen slides in
    ASSERT_TRUE(fingers::tap(*composer->CancelButton));
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return !nav->presentedViewController(); }, 2));
}

TEST_F(WallComposerSim, APostWithTwoNewPhotosAndAPlaceShowsOnTheWall) {
    core::UserDefaults::standard()->setString(ui::LocationProvider::kFixedLocationKey, "59.9386,30.3141");
    page->newMessageButtonPressed();
    auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(nav->presentedViewController());
    ASSERT_TRUE(wrapper);
    auto composer = std::dynamic_pointer_cast<NewWallPostViewController>(wrapper->topViewController());
    ASSERT_TRUE(composer);
    composer->view();
    composer->viewWillAppear(false);
    core::RunLoop::main().runUntil([] { return false; }, 0.6);  // the screen slides in
    composer->MessageField->setText("Two views of the harbour");
    auto picker = std::make_shared<ui::ImagePickerController>();
    composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, photo(gfx::Color::rgb255(30, 90, 160)));
    composer->imagePickerControllerDidFinishPickingMediaWithInfo(*picker, photo(gfx::Color::rgb255(200, 120, 40)));
    composer->MapViewSwitch->setOn(true);
    composer->MapSwitcherChanged();
    ASSERT_TRUE(composer->lt && composer->ln);
    const std::size_t before = page->wallPosts.size();
    std::vector<std::filesystem::path> picked;
    for (const auto& a : composer->attachments)
        for (const char* suffix : {"_full.jpg", "_preview.jpg"})
            picked.push_back(std::filesystem::path(core::Paths::documents()) / (a->path.toString() + suffix));
    for (const auto& file : picked) EXPECT_TRUE(std::filesystem::exists(file));

    bool added = false;
    core::NotificationCenter::defaultCenter().addObserver(this, kWallPostAdded,
                                                          [&](const core::Notification&) { added = true; });
    composer->SendButtonPressed();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return added; }, 20));
    core::NotificationCenter::defaultCenter().removeObserver(this);

    const core::Json stored = lastPostOnDemoWall();
    EXPECT_EQ(stored.value("text", ""), "Two views of the harbour");
    ASSERT_TRUE(stored.contains("attachments"));
    EXPECT_EQ(stored["attachments"].size(), 2u);
    for (const auto& a : stored["attachments"]) EXPECT_EQ(a.value("type", ""), "photo");
    EXPECT_TRUE(stored.contains("geo"));
    // The page shows the post on top at once, with its service id once answered.
    ASSERT_EQ(page->wallPosts.size(), before + 1);
    EXPECT_EQ(page->wallPosts.front()->text.toString(), "Two views of the harbour");
    EXPECT_EQ(page->wallPosts.front()->id.toInt64(), core::jsonInt64(stored, "id"));
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return !nav->presentedViewController(); }, 2));
    // The picked files went with the post.
    for (const auto& file : picked) EXPECT_FALSE(std::filesystem::exists(file));
}

TEST_F(WallComposerSim, ANewStatusReachesTheServiceAndThePage) {
    page->showStatusEditor();
    auto editor = std::dynamic_pointer_cast<NewStatusViewController>(nav->topViewController());
    ASSERT_TRUE(editor);
    editor->MessageField->setText("  Mending nets today \n");
    editor->SendButtonPressed();
    EXPECT_EQ(page->ownerUser()->activity.toString(), "Mending nets today");
    ASSERT_TRUE(core::RunLoop::main().runUntil(
        [&] {
            return sim_->withState([](sim::SimState& s) {
                const core::Json* me = s.world.member(kAuthor);
                return me && me->value("activity", "") == "Mending nets today";
            });
        },
        10));
    EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return nav->topViewController() == page; }, 2));
}

TEST_F(WallComposerSim, AnAdministratorPostsSignedInTheCommunitysName) {
    constexpr std::int64_t kAdministered = 30004;
    auto composer = NewWallPostViewController::init();
    composer->setOwnerGroup(
        TamorGroup::initWithDictionary({{"gid", kAdministered}, {"name", "..."}, {"type", "group"}, {"is_admin", 1}}));
    auto wrapper = ui::NavigationController::initWithRootViewController(composer);
    nav->presentModalViewControllerAnimated(wrapper, false);
    composer->view();
    composer->viewWillAppear(false);
    ASSERT_TRUE(composer->SettingsButton->isEnabled());
    composer->postFromGroup = true;
    composer->postFromGroupSign = true;
    composer->MessageField->setText("Meet-up on Thursday");
    bool added = false;
    core::NotificationCenter::defaultCenter().addObserver(this, kWallPostAdded,
                                                          [&](const core::Notification&) { added = true; });
    composer->SendButtonPressed();
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return added; }, 10));
    core::NotificationCenter::defaultCenter().removeObserver(this);
    const core::Json stored = sim_->withState([&](sim::SimState& s) {
        core::Json last;
        for (const auto& p : s.world.collection("walls"))
            if (core::jsonInt64(p, "owner_id") == -kAdministered &&
                (last.is_null() || core::jsonInt64(p, "id") > core::jsonInt64(last, "id")))
                last = p;
        return last;
    });
    EXPECT_EQ(stored.value("text", ""), "Meet-up on Thursday");
    EXPECT_EQ(core::jsonInt64(stored, "from_id"), -kAdministered);
    EXPECT_EQ(core::jsonInt64(stored, "signer_id"), kAuthor);
}
