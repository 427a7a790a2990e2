// The buffered navigation controller, the tab title bar, the bar backgrounds and the screen base.
#include <gtest/gtest.h>

#include "platform/ui/Window.h"
#include "shell/BufferedNavigationController.h"
#include "shell/CContainerViewController.h"
#include "shell/MyUINavigationBar.h"
#include "shell/UIViewLayout.h"
#include "tests/platform/ui/ControllerTestSupport.h"

namespace {

using ui::Rect;

class BufferedNavigation : public testsupport::ControllerTest {
protected:
    void SetUp() override {
        ControllerTest::SetUp();
        nav = BufferedNavigationController::initWithRootViewController(make("root"));
        window = std::make_shared<ui::Window>();
        window->setRootViewController(nav);
        window->makeKeyAndVisible();
        loop.advance(1);
    }
    std::vector<std::string> stackTitles() const {
        std::vector<std::string> titles;
        for (const auto& c : nav->viewControllers()) titles.push_back(c->title());
        return titles;
    }
    std::shared_ptr<BufferedNavigationController> nav;
    std::shared_ptr<ui::Window> window;
};

TEST_F(BufferedNavigation, PopsDuringATransitionWaitAndRunOnePerFinishedTransition) {
    ASSERT_TRUE(nav->pushViewControllerAnimated(make("a"), false));
    ASSERT_FALSE(nav->transitioning());  // a transition without animation never sets it
    ASSERT_TRUE(nav->pushViewControllerAnimated(make("b"), true));
    EXPECT_TRUE(nav->transitioning());

    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->popViewControllerAnimated(true), nullptr);
    EXPECT_EQ(nav->queuedBlockCount(), 2u);
    EXPECT_EQ(stackTitles(), (std::vector<std::string>{"root", "a", "b"}));

    loop.advance(ui::kNavigationTransitionDuration + 0.01);  // the push ends; the first pop starts
    EXPECT_EQ(stackTitles(), (std::vector<std::string>{"root", "a"}));
    EXPECT_TRUE(nav->transitioning());
    EXPECT_EQ(nav->queuedBlockCount(), 1u);
    loop.advance(ui::kNavigationTransitionDuration + 0.01);
    EXPECT_EQ(stackTitles(), (std::vector<std::string>{"root"}));
    loop.advance(ui::kNavigationTransitionDuration + 0.01);
    EXPECT_FALSE(nav->transitioning());
    EXPECT_EQ(nav->queuedBlockCount(), 0u);
}

TEST_F(BufferedNavigation, PushesDuringATransitionOrUnderAModalScreenAreLost) {
    ASSERT_TRUE(nav->pushViewControllerAnimated(make("a"), true));
    EXPECT_FALSE(nav->pushViewControllerAnimated(make("lost"), true));
    loop.advance(1);
    EXPECT_EQ(stackTitles(), (std::vector<std::string>{"root", "a"}));

    ASSERT_TRUE(nav->presentViewControllerAnimatedCompletion(make("modal"), false));
    EXPECT_FALSE(nav->pushViewControllerAnimated(make("under"), false));
    EXPECT_EQ(nav->viewControllers().size(), 2u);
    EXPECT_EQ(nav->queuedBlockCount(), 0u);
}

TEST_F(BufferedNavigation, IdleOperationsRunAtOnceAndDeferredReplacementsKeepTheirArguments) {
    auto a = make("a");
    ASSERT_TRUE(nav->pushViewControllerAnimated(a, false));
    EXPECT_TRUE(nav->showByPush());
    EXPECT_EQ(nav->popViewControllerAnimated(false), a);
    EXPECT_FALSE(nav->showByPush());

    auto b = make("b"), c = make("c");
    ASSERT_TRUE(nav->pushViewControllerAnimated(b, true));
    nav->setViewControllersAnimated({nav->viewControllers().front(), c}, false);
    EXPECT_TRUE(nav->popToRootViewControllerAnimated(false).empty());
    loop.advance(ui::kNavigationTransitionDuration + 0.01);
    // The replacement ran without animation, so its own did-show ran the pop to the root.
    EXPECT_EQ(stackTitles(), (std::vector<std::string>{"root"}));

    std::vector<int> order;
    nav->pushCodeBlock([&] { order.push_back(1); });
    EXPECT_EQ(order, std::vector<int>{1});  // idle: at once
}

TEST_F(BufferedNavigation, CustomBackButtonSlidesInOnPushAndOutOnPop) {
    auto screen = make("a");
    auto back = std::make_shared<ui::View>(Rect{0, 0, 50, 30});
    screen->navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(back));
    const double middle = nav->navigationBar()->bounds().width() * 0.5 - 50;

    ASSERT_TRUE(nav->pushViewControllerAnimated(screen, true));
    EXPECT_EQ(back->frame(), (Rect{4, 7, 50, 30}));  // animations take their end values at once
    loop.advance(1);
    nav->popViewControllerAnimated(true);
    EXPECT_DOUBLE_EQ(back->frame().x(), middle);

    // A screen without a custom button view moves nothing.
    loop.advance(1);
    auto plain = make("b");
    ASSERT_TRUE(nav->pushViewControllerAnimated(plain, false));
    EXPECT_EQ(plain->navigationItem()->leftBarButtonItem(), nullptr);
}

TEST(MyUINavigationBarFrame, FillsItsSuperviewAtItsXPos) {
    auto parent = std::make_shared<ui::View>(Rect{0, 0, 480, 44});
    auto bar = std::make_shared<MyUINavigationBar>(Rect{0, 0, 320, 44});
    parent->addSubview(bar);
    bar->setXPos(-100);
    bar->setFrame({7, 9, 10, 10});
    EXPECT_EQ(bar->frame(), (Rect{-100, 0, 480, 44}));
}

class BarBackground : public testsupport::ControllerTest {};

TEST_F(BarBackground, CrossFadeEndsOnTheNewImageUnlessInterrupted) {
    auto bar = std::make_shared<CustomBackgroundNavigationBar>(Rect{0, 0, 320, 44});
    auto first = gfx::Image::named("JeansHeader_Black");
    auto second = gfx::Image::named("Header_Trans");
    bar->setCustomBackgroundImage(first);
    EXPECT_TRUE(bar->clearBackground());

    bar->setFadeToImage(first);  // already the background: nothing starts
    EXPECT_EQ(bar->viewWithTag(CustomBackgroundNavigationBar::kFadeOutgoingTag), nullptr);

    bar->setFadeToImage(second);
    auto outgoing = bar->viewWithTag(CustomBackgroundNavigationBar::kFadeOutgoingTag);
    auto incoming = bar->viewWithTag(CustomBackgroundNavigationBar::kFadeIncomingTag);
    ASSERT_TRUE(outgoing && incoming);
    EXPECT_EQ(bar->subviews().front(), incoming);  // behind everything the bar shows
    bar->insertSubviewAtIndex(std::make_shared<ui::View>(), 0);
    EXPECT_EQ(bar->subviews()[0], incoming);
    EXPECT_EQ(bar->subviews()[1], outgoing);
    loop.advance(CustomBackgroundNavigationBar::kFadeDuration + 0.01);
    EXPECT_EQ(bar->customBackgroundImage().surface(), second.surface());
    EXPECT_EQ(bar->viewWithTag(CustomBackgroundNavigationBar::kFadeOutgoingTag), nullptr);

    bar->setFadeToImage(first);
    bar->viewWithTag(CustomBackgroundNavigationBar::kFadeIncomingTag)->removeAllAnimations();
    loop.advance(1);
    EXPECT_NE(bar->viewWithTag(CustomBackgroundNavigationBar::kFadeOutgoingTag), nullptr);
    EXPECT_EQ(bar->fadeToImage().surface(), first.surface());
}

class ScreenBase : public testsupport::ControllerTest {};

TEST_F(ScreenBase, PhoneSettersGoToTheNavigationItem) {
    auto screen = std::make_shared<CContainerViewController>();
    screen->view();
    EXPECT_EQ(screen->headerBar(), nullptr);
    EXPECT_EQ(screen->headerItem(), nullptr);
    auto left = std::make_shared<ui::BarButtonItem>("L", ui::BarButtonItemStyle::Plain, nullptr);
    auto right = std::make_shared<ui::BarButtonItem>("R", ui::BarButtonItemStyle::Plain, nullptr);
    auto titleView = std::make_shared<ui::View>();
    screen->setTitleHeader("Title");
    screen->setLeftBarButtonItemAnimated(left, false);
    screen->setRightBarButtonItemAnimated(right, true);
    EXPECT_EQ(screen->navigationItem()->title(), "Title");
    EXPECT_EQ(screen->navigationItem()->leftBarButtonItem(), left);
    EXPECT_EQ(screen->navigationItem()->rightBarButtonItem(), right);
    screen->setTitleView(titleView);
    EXPECT_EQ(screen->navigationItem()->titleView(), titleView);
}

TEST_F(ScreenBase, TabletScreensGetTheirOwnHeaderBar) {
    core::Device::configure(core::DeviceProfile::tablet());
    struct Case {
        bool withoutOffset;
        double y;
    };
    for (auto c : {Case{false, -4}, Case{true, 0}}) {
        auto screen = std::make_shared<CContainerViewController>();
        screen->setView(std::make_shared<ui::View>(Rect{0, 0, 480, 700}));
        screen->setWithoutOffset(c.withoutOffset);
        screen->viewDidLoad();
        ASSERT_TRUE(screen->headerBar());
        EXPECT_EQ(screen->headerBar()->frame(), (Rect{0, c.y, 480, 44}));
        EXPECT_EQ(screen->headerBar()->superview(), screen->view());
        screen->setWithoutOffset(!c.withoutOffset);  // read once: the bar stays
        EXPECT_EQ(screen->headerBar()->frame().y(), c.y);

        screen->setTitleHeader("Pane");
        auto label = std::dynamic_pointer_cast<ui::Label>(screen->headerItem()->titleView());
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text(), "Pane");
        EXPECT_GT(label->frame().width(), 0);
        EXPECT_EQ(screen->navigationItem()->title(), "");
        auto right = std::make_shared<ui::BarButtonItem>("R", ui::BarButtonItemStyle::Plain, nullptr);
        screen->setRightBarButtonItemAnimated(right, false);
        EXPECT_EQ(screen->headerItem()->rightBarButtonItem(), right);
    }
}

class CountingScreen : public ui::ViewController {
public:
    void viewWillLayoutSubviews() override { ++calls; }
    void viewDidLayoutSubviews() override { ++calls; }
    int calls = 0;
};

TEST(UIViewLayoutForwarding, OnlyOnTheFourLineAndOnlyWithAnOwner) {
    struct Case {
        const char* version;
        bool owner;
        int calls;
    };
    for (auto c : {Case{"4.3", true, 2}, Case{"5.1", true, 0}, Case{"6.1", true, 0}, Case{"4.3", false, 0}}) {
        auto profile = core::DeviceProfile::phone();
        profile.platformVersion = c.version;
        core::Device::configure(profile);
        auto screen = std::make_shared<CountingScreen>();
        auto view = std::make_shared<UIViewLayout>();
        if (c.owner) view->setOwnerViewController(screen);
        view->layoutSubviews();
        EXPECT_EQ(screen->calls, c.calls) << c.version;
    }
    core::Device::configure(core::DeviceProfile::phone());
}

}  // namespace
