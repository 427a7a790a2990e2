#include <gtest/gtest.h>

#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/Window.h"
#include "tests/platform/ui/ControllerTestSupport.h"

using namespace ui;
using testsupport::Journal;

namespace {

struct NavRecorder : NavigationControllerDelegate {
    std::vector<std::string> calls;
    void navigationControllerWillShowViewControllerAnimated(NavigationController&, ViewController& c, bool) override {
        calls.push_back("willShow " + c.title());
    }
    void navigationControllerDidShowViewControllerAnimated(NavigationController&, ViewController& c, bool) override {
        calls.push_back("didShow " + c.title());
    }
};

class Controllers : public testsupport::ControllerTest {
protected:
    std::shared_ptr<Window> show(const ViewControllerPtr& root) {
        auto w = std::make_shared<Window>();
        w->setRootViewController(root);
        w->makeKeyAndVisible();
        return w;
    }
};

}  // namespace

TEST_F(Controllers, ViewLoadsOnceOnDemandAndUnloadsOnlyOffScreen) {
    auto a = make("a");
    EXPECT_FALSE(a->isViewLoaded());
    auto v = a->view();
    EXPECT_EQ(a->view(), v);
    EXPECT_EQ(take(), (Journal{"a.load"}));

    auto window = show(a);
    a->didReceiveMemoryWarning();  // on screen: kept
    EXPECT_TRUE(a->isViewLoaded());
    window->setRootViewController(nullptr);
    a->didReceiveMemoryWarning();
    EXPECT_FALSE(a->isViewLoaded());
    a->view();
    EXPECT_EQ(take(), (Journal{"a.willAppear", "a.didAppear", "a.willDisappear", "a.didDisappear", "a.unload", "a.load"}));
}

TEST_F(Controllers, PushAndPopCallAppearanceInOrderAndDidShowAfterTheDuration) {
    auto a = make("a"), b = make("b");
    auto nav = NavigationController::initWithRootViewController(a);
    auto rec = std::make_shared<NavRecorder>();
    nav->setDelegate(rec);
    auto window = show(nav);
    EXPECT_EQ(take(), (Journal{"a.load", "a.willAppear", "a.didAppear"}));
    rec->calls.clear();

    ASSERT_TRUE(nav->pushViewControllerAnimated(b, true));
    EXPECT_EQ(b->navigationController(), nav);
    EXPECT_EQ(take(), (Journal{"b.load", "a.willDisappear", "b.willAppear"}));
    EXPECT_EQ(rec->calls, (std::vector<std::string>{"willShow b"}));
    loop.advance(kNavigationTransitionDuration - 0.01);
    EXPECT_TRUE(take().empty());
    EXPECT_EQ(rec->calls.size(), 1u);
    loop.advance(0.02);
    EXPECT_EQ(take(), (Journal{"a.didDisappear", "b.didAppear"}));
    EXPECT_EQ(rec->calls.back(), "didShow b");
    EXPECT_EQ(b->view()->superview(), nav->view());
    EXPECT_EQ(a->view()->superview(), nullptr);
    EXPECT_EQ(nav->navigationBar()->backButtonTitle(), "a");

    EXPECT_EQ(nav->popViewControllerAnimated(false), b);
    EXPECT_EQ(take(), (Journal{"b.willDisappear", "a.willAppear", "b.didDisappear", "a.didAppear"}));
    EXPECT_EQ(b->parentViewController(), nullptr);
    EXPECT_EQ(nav->popViewControllerAnimated(false), nullptr);  // the root stays
    EXPECT_FALSE(nav->pushViewControllerAnimated(a, false));     // already on the stack
}

TEST_F(Controllers, AChangeDuringATransitionFinishesItFirst) {
    auto a = make("a"), b = make("b"), c = make("c");
    auto nav = NavigationController::initWithRootViewController(a);
    auto window = show(nav);
    take();
    nav->pushViewControllerAnimated(b, true);
    nav->pushViewControllerAnimated(c, true);
    EXPECT_EQ(take(), (Journal{"b.load", "a.willDisappear", "b.willAppear", "a.didDisappear", "b.didAppear", "c.load",
                               "b.willDisappear", "c.willAppear"}));
    nav->setViewControllersAnimated({a}, false);
    EXPECT_EQ(take(), (Journal{"b.didDisappear", "c.didAppear", "c.willDisappear", "a.willAppear", "c.didDisappear",
                               "a.didAppear"}));
    EXPECT_EQ(nav->viewControllers(), (std::vector<ViewControllerPtr>{a}));
    EXPECT_EQ(c->parentViewController(), nullptr);
}

TEST_F(Controllers, ModalPresentationCoversTheWholeTreeAndDismissalRestoresIt) {
    auto a = make("a"), m = make("m");
    auto nav = NavigationController::initWithRootViewController(a);
    auto window = show(nav);
    take();
    int completions = 0;
    ASSERT_TRUE(a->presentViewControllerAnimatedCompletion(m, true, [&] { ++completions; }));
    EXPECT_EQ(m->presentingViewController(), nav);  // the outermost container presents
    EXPECT_EQ(nav->modalViewController(), m);
    EXPECT_EQ(take(), (Journal{"m.load", "a.willDisappear", "m.willAppear"}));
    EXPECT_FALSE(nav->presentViewControllerAnimatedCompletion(make("x"), false));  // one at a time
    loop.advance(kModalTransitionDuration + 0.01);
    EXPECT_EQ(take(), (Journal{"a.didDisappear", "m.didAppear"}));
    EXPECT_EQ(completions, 1);
    EXPECT_EQ(m->view()->window(), window);

    m->setModalTransitionStyle(ModalTransitionStyle::CrossDissolve);
    ASSERT_TRUE(m->dismissViewControllerAnimatedCompletion(true, [&] { ++completions; }));
    EXPECT_EQ(take(), (Journal{"m.willDisappear", "a.willAppear"}));
    loop.advance(kModalTransitionDuration + 0.01);
    EXPECT_EQ(take(), (Journal{"m.didDisappear", "a.didAppear"}));
    EXPECT_EQ(completions, 2);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(m->view()->superview(), nullptr);
    EXPECT_FALSE(m->dismissViewControllerAnimatedCompletion(false));  // nothing left to dismiss

    // A controller inside the container dismisses what it presented, though the container
    // presents it.
    auto p = make("p");
    ASSERT_TRUE(a->presentViewControllerAnimatedCompletion(p, false));
    EXPECT_TRUE(a->dismissViewControllerAnimatedCompletion(false));
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_FALSE(a->dismissViewControllerAnimatedCompletion(false));

    // Cancel tapped while the screen still slides in closes it once it is in place.
    ASSERT_TRUE(a->presentViewControllerAnimatedCompletion(p, true));
    EXPECT_TRUE(p->dismissViewControllerAnimatedCompletion(true));
    EXPECT_EQ(nav->presentedViewController(), p);
    loop.advance(2 * kModalTransitionDuration + 0.02);
    EXPECT_EQ(nav->presentedViewController(), nullptr);
    EXPECT_EQ(p->view()->superview(), nullptr);
}

TEST_F(Controllers, RotationAsksTheVisibleControllerAndReachesIt) {
    auto a = make("a"), b = make("b");
    auto tabs = std::make_shared<TabBarController>();
    auto nav = NavigationController::initWithRootViewController(a);
    tabs->setViewControllers({nav, b});
    auto window = show(tabs);
    take();
    a->supported = InterfaceOrientationMaskPortrait;
    Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    EXPECT_EQ(core::Device::orientation(), core::Orientation::Portrait);
    EXPECT_TRUE(take().empty());

    a->supported = InterfaceOrientationMaskAll;
    Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    EXPECT_EQ(take(), (Journal{"a.willRotate", "a.willAnimate", "a.didRotate"}));  // b is not on screen
    EXPECT_EQ(a->view()->bounds().width(), 480);
}

TEST_F(Controllers, TabBarAsksItsDelegateAndShowsBadges) {
    struct Gate : TabBarControllerDelegate {
        bool allow = false;
        std::vector<std::string> selected;
        bool tabBarControllerShouldSelectViewController(TabBarController&, ViewController&) override { return allow; }
        void tabBarControllerDidSelectViewController(TabBarController&, ViewController& c) override {
            selected.push_back(c.title());
        }
    };
    auto a = make("a"), b = make("b");
    auto tabs = std::make_shared<TabBarController>();
    auto gate = std::make_shared<Gate>();
    tabs->setDelegate(gate);
    tabs->setViewControllers({a, b});
    b->tabBarItem()->setBadgeValue("3");
    auto window = show(tabs);
    window->layoutIfNeeded();  // the tab bar at its place, where a finger finds it
    take();

    Rect slot = tabs->tabBar()->rectForItemAtIndex(1);
    Point at = tabs->tabBar()->convertPointToView({slot.midX(), slot.midY()}, nullptr);
    window->tap(at);
    EXPECT_EQ(tabs->selectedIndex(), 0);
    gate->allow = true;
    loop.advance(1);
    window->tap(at);
    EXPECT_EQ(tabs->selectedViewController(), b);
    EXPECT_EQ(gate->selected, (std::vector<std::string>{"b"}));
    EXPECT_EQ(take(), (Journal{"a.willDisappear", "b.load", "b.willAppear", "a.didDisappear", "b.didAppear"}));
    EXPECT_EQ(tabs->tabBar()->items()[1]->badgeValue(), "3");
}
