// The tablet root: its layout per orientation, the menu's rows, counters and shared screens,
// the panes opened through the navigation class methods, the drag on real touches, the one
// popover, the hit test over the menu and the logout teardown.
#include <gtest/gtest.h>

#include <functional>

#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"
#include "shell/CContainerViewController.h"
#include "shell/ContainerViewController.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/PlaceholderScreens.h"
#include "shell/ScreenExit.h"
#include "shell/ScreenRoles.h"
#include "shell/SettingsView.h"
#include "shell/iPadMainViewController.h"
#include "shell/iPadMenuViewController.h"
#include "tests/shell/ShellTestSupport.h"
#include "tests/support/Fingers.h"
#include "tests/support/TestSupport.h"
#include "views/UIFastLabel.h"

namespace {

using core::Json;
using Tab = ShellNeighbours::Tab;
constexpr double kFolded = PaneStackModel::kCollapsed;

// A pane that notes when it is closed, optionally a conversation.
struct Pane : ui::ViewController, ForceClosableScreen, ChatScreen {
    Pane(std::string n, std::shared_ptr<std::string> l, std::shared_ptr<TamorMessage> d = nullptr)
        : name(std::move(n)), log(std::move(l)), chat(std::move(d)) {}
    void loadView() override { setView(std::make_shared<ui::View>(ui::Rect{0, 0, 480, 1004})); }
    void forceClose() override { *log += name + ".forceClose "; }
    std::shared_ptr<TamorMessage> currentChat() const override { return chat; }
    std::string name;
    std::shared_ptr<std::string> log;
    std::shared_ptr<TamorMessage> chat;
};

// A menu screen with segments, as the news and media screens are.
struct SegmentedTab : ContainerViewController, SegmentedTabScreen {
    void setSelectedSegmentIndex(int index) override { segments.push_back(index); }
    std::vector<int> segments;
};

// A pane with a Back button in its own header bar, as the lists, pages and chats show one.
struct BackPane : CContainerViewController, ForceClosableScreen {
    BackPane(std::string n, std::shared_ptr<std::string> l) : name(std::move(n)), log(std::move(l)) {}
    void loadView() override { setView(std::make_shared<ui::View>(ui::Rect{0, 0, 480, 1004})); }
    void viewDidLoad() override {
        CContainerViewController::viewDidLoad();
        back = std::make_shared<ui::Button>();
        back->setFrame({0, 0, 60, 30});
        back->setTitleForState("Back", ui::ControlStateNormal);
        back->addTargetActionForControlEvents([this](ui::Control&, ui::ControlEvents) { screen_exit::leave(*this); },
                                              ui::ControlEventTouchUpInside);
        setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(back), false);
    }
    void forceClose() override { *log += name + ".forceClose "; }
    std::string name;
    std::shared_ptr<std::string> log;
    std::shared_ptr<ui::Button> back;
};

struct WallTab : ContainerViewController, WallTabScreen {
    void selectFirstSegment() override {}
    void setUser(const std::shared_ptr<TamorUser>& u) override { user = u; }
    std::shared_ptr<TamorUser> user;
};

class TabletRoot : public shelltest::RootTest {
protected:
    void SetUp() override {
        RootTest::SetUp();
        core::Device::configure(core::DeviceProfile::tablet());
        ui::Application::sharedApplication().resetForTesting();
    }
    void TearDown() override {
        iPadMainViewController::CleanInstance();
        RootTest::TearDown();
    }
    std::shared_ptr<iPadMainViewController> showRoot() {
        auto root = iPadMainViewController::init();
        window = std::make_shared<ui::Window>();
        window->setRootViewController(root);
        window->makeKeyAndVisible();
        loop.advance(1);
        return root;
    }
    std::shared_ptr<Pane> pane(const std::string& name, std::shared_ptr<TamorMessage> chat = nullptr) {
        return std::make_shared<Pane>(name, log, std::move(chat));
    }
    std::vector<double> paneXs(const std::shared_ptr<iPadMainViewController>& root) {
        std::vector<double> xs;
        for (const auto& c : root->panestackViewController()->viewControllersStack()) xs.push_back(c->view()->frame().origin.x);
        return xs;
    }
    const std::vector<ui::ViewControllerPtr>& stack(const std::shared_ptr<iPadMainViewController>& root) {
        return root->panestackViewController()->viewControllersStack();
    }
    std::shared_ptr<std::string> log = std::make_shared<std::string>();
};

TEST_F(TabletRoot, WithoutARootEveryClassMethodDoesNothing) {
    auto screen = pane("a");
    iPadMainViewController::pushViewControllerFromController(screen, nullptr);
    iPadMainViewController::pushViewControllerFromLastController(screen);
    iPadMainViewController::pushViewControllerBySearchingFromView(screen, std::make_shared<ui::View>());
    iPadMainViewController::popViewController();
    iPadMainViewController::dismissPopover();
    iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(screen, {320, 480}, {0, 0, 1, 1},
                                                                         std::make_shared<ui::View>());
    EXPECT_EQ(iPadMainViewController::Instance(), nullptr);
    EXPECT_FALSE(screen->isViewLoaded());
}

TEST_F(TabletRoot, StartsTheEngineAndShowsTheMenuWithNewsAsTheOnlyPane) {
    auto root = showRoot();
    EXPECT_EQ(iPadMainViewController::Instance(), root);
    EXPECT_EQ(sentOf<getCounters_req>().size(), 1u);
    EXPECT_FALSE(sentOf<execute_req>().empty());  // the first dialogs page
    EXPECT_EQ(ChatScreens::shared() != nullptr, true);

    EXPECT_EQ(root->rootView()->frame(), (ui::Rect{0, 20, 768, 1004}));
    auto panesView = root->panestackViewController()->view();
    EXPECT_EQ(panesView->convertRectToView(panesView->bounds(), root->rootView().get()), (ui::Rect{288, 0, 480, 1004}));
    ASSERT_EQ(stack(root).size(), 1u);
    EXPECT_EQ(stack(root)[0], root->menuViewController()->newsView());
    EXPECT_EQ(stack(root)[0]->view()->frame(), (ui::Rect{0, 4, 480, 1000}));
    EXPECT_EQ(root->menuViewController()->table()->indexPathForSelectedRow()->row, 0);
    // The first row stands at the menu's top, level with the panes' title bars; the room the
    // menu keeps above it is only there to pull into.
    auto firstRowTop = [&] {
        auto menuTable = root->menuViewController()->table();
        const ui::Rect row = menuTable->rectForRowAtIndexPath({0, 0});
        return menuTable->convertRectToView(row, root->rootView().get()).y();
    };
    EXPECT_EQ(firstRowTop(), 0);

    ui::Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    loop.advance(1);
    EXPECT_EQ(root->rootView()->frame(), (ui::Rect{0, 20, 1024, 748}));
    EXPECT_EQ(panesView->bounds().width(), 736);
    EXPECT_EQ(stack(root)[0]->view()->frame().size.height, 744);
    EXPECT_EQ(firstRowTop(), 0);
}

TEST_F(TabletRoot, PanesStackRightOfTheirOpenerAndEveryRemovalClosesThePane) {
    auto root = showRoot();
    auto news = stack(root)[0];
    auto a = pane("a"), b = pane("b"), c = pane("c"), d = pane("d");
    iPadMainViewController::pushViewControllerFromController(a, news);
    iPadMainViewController::pushViewControllerFromController(b, a);
    EXPECT_EQ(paneXs(root), (std::vector<double>{kFolded, kFolded, 0}));
    iPadMainViewController::pushViewControllerFromController(c, b);
    EXPECT_TRUE(news->view()->isHidden());  // four panes: the first is out of sight
    EXPECT_EQ(c->view()->tag(), 3);

    // From the left pane (b) while c is on the right: c is closed and d takes its place.
    iPadMainViewController::pushViewControllerFromController(d, b);
    EXPECT_EQ(*log, "c.forceClose ");
    EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{news, a, b, d}));

    // From a screen that is no pane: nothing.
    iPadMainViewController::pushViewControllerFromController(pane("stray"), pane("nowhere"));
    EXPECT_EQ(stack(root).size(), 4u);

    iPadMainViewController::popViewController();
    EXPECT_EQ(*log, "c.forceClose d.forceClose ");
    EXPECT_EQ(d->view()->superview(), nullptr);

    // A menu row starts a new stack: every open pane is closed.
    root->menuViewController()->tableViewDidSelectRowAtIndexPath(*root->menuViewController()->table(), {0, 3});
    EXPECT_EQ(*log, "c.forceClose d.forceClose a.forceClose b.forceClose ");
    ASSERT_EQ(stack(root).size(), 1u);
    EXPECT_EQ(stack(root)[0], root->menuViewController()->messagesView());
    EXPECT_EQ(paneXs(root), (std::vector<double>{0}));
}

TEST_F(TabletRoot, APanesBackTappedOnScreenClosesItAndThePanesRightOfIt) {
    for (const auto orientation : {core::Orientation::Portrait, core::Orientation::LandscapeLeft}) {
        iPadMainViewController::CleanInstance();
        window.reset();
        ui::Application::sharedApplication().rotateToOrientation(orientation);
        log->clear();
        auto root = showRoot();
        auto news = stack(root)[0];
        auto a = std::make_shared<BackPane>("a", log);
        auto b = std::make_shared<BackPane>("b", log);
        iPadMainViewController::pushViewControllerFromController(a, news);
        iPadMainViewController::pushViewControllerFromController(b, a);
        loop.advance(1);

        // The right pane's Back closes it alone.
        ASSERT_TRUE(ui::screenTouches::tap(fingers::kFinger, fingers::centreOf(*b->back)));
        loop.advance(1);
        EXPECT_EQ(*log, "b.forceClose ");
        EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{news, a}));
        EXPECT_EQ(b->view()->superview(), nullptr);

        // With a pane open right of it, a's Back closes both, the last first.
        auto c = pane("c");
        iPadMainViewController::pushViewControllerFromController(c, a);
        loop.advance(1);
        ASSERT_TRUE(ui::screenTouches::tap(fingers::kFinger, fingers::centreOf(*a->back)));
        loop.advance(1);
        EXPECT_EQ(*log, "b.forceClose c.forceClose a.forceClose ");
        EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{news}));
    }
    ui::Application::sharedApplication().rotateToOrientation(core::Orientation::Portrait);
}

TEST_F(TabletRoot, PushBySearchingFindsThePaneHoldingTheViewAndLastControllerPushesAtTheEnd) {
    auto root = showRoot();
    auto news = stack(root)[0];
    auto a = pane("a"), b = pane("b");
    iPadMainViewController::pushViewControllerFromLastController(a);
    auto deep = std::make_shared<ui::Button>();
    auto holder = std::make_shared<ui::View>();
    holder->addSubview(deep);
    a->view()->addSubview(holder);
    iPadMainViewController::pushViewControllerFromLastController(pane("x"));
    ASSERT_EQ(stack(root).size(), 3u);

    iPadMainViewController::pushViewControllerBySearchingFromView(b, deep);
    EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{news, a, b}));
    EXPECT_EQ(*log, "x.forceClose ");
    iPadMainViewController::pushViewControllerBySearchingFromView(pane("y"), std::make_shared<ui::View>());
    EXPECT_EQ(stack(root).size(), 3u);
}

TEST_F(TabletRoot, MenuRowsShareScreensAndSwitchTheirSegments) {
    auto news = std::make_shared<SegmentedTab>();
    auto media = std::make_shared<SegmentedTab>();
    ShellNeighbours::setTabFactory(Tab::News, [news] { return news; });
    ShellNeighbours::setTabFactory(Tab::Media, [media] { return media; });
    auto root = showRoot();
    auto menu = root->menuViewController();
    auto choose = [&](int row) { menu->tableViewDidSelectRowAtIndexPath(*menu->table(), {0, row}); };
    choose(2);  // Answers: the same news screen on segment 1
    EXPECT_EQ(menu->newsView(), news);
    EXPECT_EQ(news->segments, (std::vector<int>{0, 1}));
    for (int row : {4, 7, 8}) choose(row);
    EXPECT_EQ(media->segments, (std::vector<int>{2, 0, 1}));
    EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{media}));
    choose(6);
    EXPECT_TRUE(menu->groupsView());
    EXPECT_EQ(stack(root), (std::vector<ui::ViewControllerPtr>{menu->groupsView()}));
}

TEST_F(TabletRoot, OwnProfileReachesThePageOnlyForTheSignedInMember) {
    auto wall = std::make_shared<WallTab>();
    ShellNeighbours::setTabFactory(Tab::Wall, [wall] { return wall; });
    auto root = showRoot();
    auto menu = root->menuViewController();
    menu->tableViewDidSelectRowAtIndexPath(*menu->table(), {0, 1});
    auto other = TamorUser::initWithDictionary({{"uid", 7}});
    core::NotificationCenter::defaultCenter().post("userDidLoaded", other);
    EXPECT_EQ(wall->user, nullptr);
    auto me = TamorUser::initWithDictionary({{"uid", 1}});
    core::NotificationCenter::defaultCenter().post("userDidLoaded", me);
    EXPECT_EQ(wall->user, me);
}

TEST_F(TabletRoot, CountersShowAsBadgesAndKeepTheChosenRow) {
    auto root = showRoot();
    auto menu = root->menuViewController();
    menu->tableViewDidSelectRowAtIndexPath(*menu->table(), {0, 5});
    menu->table()->selectRowAtIndexPathAnimatedScrollPosition({0, 5}, false, ui::TableViewScrollPosition::None);
    answer(sentOf<getCounters_req>()[0], {{"messages", 7}, {"friends", 1234}});
    loop.advance(1);
    EXPECT_EQ(menu->table()->indexPathForSelectedRow()->row, 5);

    auto badgeText = [&](int row) -> std::string {
        auto cell = menu->table()->cellForRowAtIndexPath({0, row});
        for (const auto& v : cell->contentView()->subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(v); label && v->tag() == 4 && !v->isHidden())
                return label->text();
        return "";
    };
    EXPECT_EQ(badgeText(3), "7");
    EXPECT_EQ(badgeText(5), "1234");
    EXPECT_EQ(badgeText(0), "");

    // A short count gets the 20-pt minimum; a long one its text plus 10, both centred on x 50.
    auto small = iPadMenuViewController::badgeFramesForTextWidth(7, 1);
    EXPECT_EQ(small.background, (ui::Rect{40, 2, 20, 20}));
    EXPECT_EQ(small.label, (ui::Rect{46, 0, 7, 21}));
    auto wide = iPadMenuViewController::badgeFramesForTextWidth(26.5, 2);
    EXPECT_EQ(wide.background.size.width, 36.5);
    EXPECT_EQ(wide.background.origin.x, 31);
    EXPECT_EQ(wide.label, (ui::Rect{36.75, 0, 27, 21}));

    answer(sentOf<getCounters_req>().back(), {{"messages", 0}, {"friends", 0}});
    core::NotificationCenter::defaultCenter().post(kCountersDidChanged);
}

TEST_F(TabletRoot, TheEngineSeesTheOpenChatAndOpensDialogsAfterTheLastPane) {
    auto root = showRoot();
    auto dialog = std::make_shared<TamorMessage>();
    dialog->uid = 9;
    auto chat = pane("chat", dialog);
    iPadMainViewController::pushViewControllerFromLastController(chat);
    EXPECT_EQ(ChatScreens::shared()->openChat(), dialog);

    // Opening the same dialog again reuses the open screen, taken out and put back last.
    iPadMainViewController::pushViewControllerFromLastController(pane("other"));
    ChatScreens::shared()->showChatForDialog(dialog);
    EXPECT_EQ(stack(root).back(), chat);
    EXPECT_EQ(stack(root).size(), 3u);
    for (std::size_t i = 0; i < stack(root).size(); ++i) EXPECT_EQ(stack(root)[i]->view()->tag(), static_cast<int>(i));
    EXPECT_EQ(chat->view()->superview(), root->panestackViewController()->slideViews());
}

TEST_F(TabletRoot, APaneSlidOverTheMenuTakesTheTouchesThere) {
    auto root = showRoot();
    auto a = pane("a");
    iPadMainViewController::pushViewControllerFromLastController(a);  // news collapsed at -224
    auto news = stack(root)[0];
    // x 100 of the window lies over the menu but on the collapsed news pane (64 .. 544).
    auto hit = window->hitTest({100, 300}, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit == news->view() || hit->isDescendantOfView(news->view().get()));
    // x 30 is the menu's icon column.
    hit = window->hitTest({30, 300}, nullptr);
    ASSERT_TRUE(hit);
    EXPECT_TRUE(hit->isDescendantOfView(root->menuViewController()->view().get()));
}

TEST_F(TabletRoot, DragOnTouchesSnapsAndOnlyLiveControlsKeepTheirTouches) {
    struct Case {
        const char* what;
        std::function<std::shared_ptr<ui::View>()> make;
        bool drags;
    };
    const Case cases[] = {
        {"a plain view", [] { return std::make_shared<ui::View>(); }, true},
        {"a button", [] { return std::make_shared<ui::Button>(); }, false},
        {"a disabled button",
         [] {
             auto b = std::make_shared<ui::Button>();
             b->setEnabled(false);
             return b;
         },
         true},
        {"rich text", [] { return std::make_shared<UIFastLabel>(); }, true},
    };
    for (const auto& c : cases) {
        iPadMainViewController::CleanInstance();
        auto root = showRoot();
        auto a = pane("a");
        iPadMainViewController::pushViewControllerFromLastController(a);  // news folded, a at 0
        auto target = c.make();
        target->setFrame({100, 100, 200, 60});
        a->view()->addSubview(target);

        // From the middle of the target, 200 pt right: a follows 100 pt, then snaps onto the
        // collapsed news pane's edge and both bounce.
        const ui::Point from{288 + 200, 20 + 4 + 130};
        window->touchDown(0, from);
        for (int i = 1; i <= 10; ++i) {
            window->touchMove(0, {from.x + 20 * i, from.y});
            loop.advance(0.01);
        }
        window->touchUp(0, {from.x + 200, from.y});
        if (!c.drags) {
            loop.advance(1);
            EXPECT_EQ(paneXs(root), (std::vector<double>{kFolded, 0})) << c.what;
            continue;
        }
        EXPECT_EQ(paneXs(root), (std::vector<double>{kFolded, 256})) << c.what;
        loop.advance(0.25);
        EXPECT_TRUE(a->view()->animationForKey("bounceAnimationRight")) << c.what;
        EXPECT_TRUE(stack(root)[0]->view()->animationForKey("bounceAnimationLeft")) << c.what;
        loop.advance(1);
        EXPECT_EQ(root->panestackViewController()->model().dragDirection(), PaneStackModel::Direction::None);
    }
}

TEST_F(TabletRoot, PullingTheFirstPaneFarRightClosesTheOthers) {
    ui::Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    auto root = showRoot();
    auto chat = pane("chat");
    iPadMainViewController::pushViewControllerFromLastController(chat);
    ASSERT_EQ(stack(root).size(), 2u);
    window->touchDown(0, {400, 400});
    for (int i = 1; i <= 20; ++i) {
        window->touchMove(0, {400.0 + 54 * i, 400});
        loop.advance(0.01);
    }
    window->touchUp(0, {400 + 1080, 400});
    loop.advance(1);
    EXPECT_EQ(*log, "chat.forceClose ");
    EXPECT_EQ(stack(root).size(), 1u);
    EXPECT_EQ(paneXs(root), (std::vector<double>{0}));
}

// Settings → Change photo: on the tablet the library stands in the root's popover; its Cancel
// closes the popover, and the settings answer again.
TEST_F(TabletRoot, TheSettingsLibrarysCancelClosesItsPopover) {
    testsupport::TempDir library;
    ASSERT_TRUE(gfx::Image::blank({40, 40}).writePNG((library.path() / "me.png").string()));
    ui::ImagePickerController::setLibraryFolder(library.str());
    auto root = showRoot();
    auto settings = SettingsView::init();
    iPadMainViewController::pushViewControllerFromLastController(settings);
    loop.advance(1);
    ASSERT_TRUE(ui::screenTouches::tap(fingers::kFinger, fingers::centreOf(*settings->ChangeAvatarButton)));
    loop.advance(1);
    ASSERT_TRUE(root->popover() && root->popover()->isPopoverVisible()) << "Change photo showed no library";
    auto picker = std::dynamic_pointer_cast<ui::ImagePickerController>(root->popover()->contentViewController());
    ASSERT_TRUE(picker && picker->view()->window());
    std::shared_ptr<ui::View> cancel = picker->view()->subviews().front()->subviews().back();
    ASSERT_TRUE(ui::screenTouches::tap(fingers::kFinger, fingers::centreOf(*cancel)));
    loop.advance(1);
    EXPECT_TRUE(!root->popover() || !root->popover()->isPopoverVisible()) << "Cancel left the library open";
    ui::ImagePickerController::setLibraryFolder("");
}

TEST_F(TabletRoot, OnePopoverAtATimeAndThePreventFlagHoldsForOneTap) {
    auto root = showRoot();
    auto anchor = stack(root)[0]->view();
    auto first = std::make_shared<ui::ViewController>();
    auto second = std::make_shared<ui::ViewController>();
    iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(first, {320, 480}, {0, 0, 10, 10}, anchor);
    auto firstPopover = root->popover();
    ASSERT_TRUE(firstPopover);
    iPadMainViewController::showControllerInPopoverWithSizeFromRectInViewWithDir(second, {320, 480}, {0, 0, 10, 10},
                                                                                 anchor, 1);
    EXPECT_FALSE(firstPopover->isPopoverVisible());
    ASSERT_TRUE(root->popover());
    EXPECT_TRUE(root->popover()->isPopoverVisible());

    int tries = 0;
    core::NotificationCenter::defaultCenter().addObserver(this, iPadMainViewController::kPopoverTryDismiss,
                                                          [&](const core::Notification&) {
                                                              if (++tries == 1) root->setPreventDismissPopover(true);
                                                          });
    EXPECT_FALSE(root->popover()->touchOutside());
    EXPECT_TRUE(root->popover()->touchOutside());
    EXPECT_EQ(tries, 2);
    EXPECT_EQ(root->popover(), nullptr);
    core::NotificationCenter::defaultCenter().removeObserver(this);

    // An anchor in no window: ignored.
    iPadMainViewController::showControllerInPopoverWithSizeFromRectInView(first, {320, 480}, {0, 0, 1, 1},
                                                                         std::make_shared<ui::View>());
    EXPECT_EQ(root->popover(), nullptr);
}

TEST_F(TabletRoot, LaunchPushOpensItsDialogOnce) {
    auto root = iPadMainViewController::init();
    root->setOpenChat(9);
    window = std::make_shared<ui::Window>();
    window->setRootViewController(root);
    window->makeKeyAndVisible();
    EXPECT_EQ(root->openChat(), 0);
    const auto scripts = sentOf<execute_req>().size();
    EXPECT_EQ(scripts, 2u);  // the dialogs page, then the pushed conversation
    root->viewWillAppear(false);
    EXPECT_EQ(sentOf<execute_req>().size(), scripts);
}

TEST_F(TabletRoot, CleanInstanceClosesPanesThenEmptiesTheStoresInOrder) {
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Contacts, [this] { *log += "contacts "; });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Media, [this] { *log += "media "; });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Groups, [this] { *log += "groups "; });
    auto root = showRoot();
    iPadMainViewController::pushViewControllerFromLastController(pane("chat"));
    engine->dialogsArray.push_back(std::make_shared<TamorMessage>());
    iPadMainViewController::CleanInstance();
    EXPECT_EQ(*log, "chat.forceClose contacts media groups ");
    EXPECT_EQ(iPadMainViewController::Instance(), nullptr);
    EXPECT_EQ(ChatScreens::shared(), nullptr);
    EXPECT_TRUE(engine->dialogsArray.empty());
}

}  // namespace
