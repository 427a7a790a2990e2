#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Window.h"

using namespace ui;
using State = GestureRecognizer::State;

namespace {

// Records what reaches a view's touch methods.
struct TouchRecorder : View {
    using View::View;
    std::vector<std::string> log;
    void touchesBegan(const TouchSet&, const Event&) override { log.push_back("began"); }
    void touchesMoved(const TouchSet&, const Event&) override { log.push_back("moved"); }
    void touchesEnded(const TouchSet&, const Event&) override { log.push_back("ended"); }
    void touchesCancelled(const TouchSet&, const Event&) override { log.push_back("cancelled"); }
};

class Touches : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        view = std::make_shared<TouchRecorder>(Rect{0, 0, 320, 480});
        window->addSubview(view);
    }
    void TearDown() override { Application::sharedApplication().resetForTesting(); }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Window> window;
    std::shared_ptr<TouchRecorder> view;
};

}  // namespace

TEST_F(Touches, PanReportsTranslationAndItsStates) {
    auto pan = std::make_shared<PanGestureRecognizer>();
    std::vector<State> states;
    std::vector<Point> translations;
    pan->addTarget([&](GestureRecognizer& g) {
        states.push_back(g.state());
        translations.push_back(pan->translationInView(view.get()));
    });
    view->addGestureRecognizer(pan);

    window->touchDown(1, {100, 100});
    loop.advance(0.01);
    window->touchMove(1, {105, 100});  // inside the hysteresis: nothing yet
    EXPECT_TRUE(states.empty());
    loop.advance(0.01);
    window->touchMove(1, {115, 104});
    loop.advance(0.02);
    window->touchMove(1, {135, 110});
    Point v = pan->velocityInView(view.get());
    EXPECT_NEAR(v.x, 1000, 1e-6);
    EXPECT_NEAR(v.y, 300, 1e-6);
    EXPECT_EQ(pan->locationInView(view.get()), (Point{135, 110}));
    pan->setTranslationInView({0, 0}, view.get());
    window->touchMove(1, {140, 110});
    window->touchUp(1, {140, 110});

    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Changed, State::Ended}));
    EXPECT_EQ(translations[0], (Point{15, 4}));
    EXPECT_EQ(translations[1], (Point{35, 10}));
    EXPECT_EQ(translations[2], (Point{5, 0}));
    // The pan took the touch from the view once it began.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "moved", "cancelled"}));
    EXPECT_EQ(pan->state(), State::Possible);  // ready for the next gesture
}

TEST_F(Touches, PanWithTooManyFingersOrARefusingDelegateFails) {
    struct Refuse : GestureRecognizerDelegate {
        bool gestureRecognizerShouldBegin(GestureRecognizer&) override { return false; }
    };
    auto pan = std::make_shared<PanGestureRecognizer>();
    pan->maximumNumberOfTouches = 1;
    int actions = 0;
    pan->addTarget([&](GestureRecognizer&) { ++actions; });
    view->addGestureRecognizer(pan);
    window->touchDown(1, {100, 100});
    window->touchDown(2, {150, 100});
    window->touchMove(1, {160, 160});
    window->touchUp(1, {160, 160});
    window->touchUp(2, {150, 100});
    EXPECT_EQ(actions, 0);

    auto refuse = std::make_shared<Refuse>();
    pan->setDelegate(refuse);
    window->touchDown(1, {100, 100});
    window->touchMove(1, {160, 160});
    window->touchUp(1, {160, 160});
    EXPECT_EQ(actions, 0);
}

TEST_F(Touches, SingleTapWaitsForTheDoubleTapToFail) {
    auto single = std::make_shared<TapGestureRecognizer>();
    auto dbl = std::make_shared<TapGestureRecognizer>();
    dbl->numberOfTapsRequired = 2;
    single->requireGestureRecognizerToFail(dbl);
    std::vector<std::string> got;
    single->addTarget([&](GestureRecognizer&) { got.push_back("single"); });
    dbl->addTarget([&](GestureRecognizer&) { got.push_back("double"); });
    view->addGestureRecognizer(single);
    view->addGestureRecognizer(dbl);

    window->tap({50, 50});
    EXPECT_TRUE(got.empty());
    loop.advance(TapGestureRecognizer::kMaximumTapInterval + 0.01);
    EXPECT_EQ(got, std::vector<std::string>{"single"});
    // The view's touch end was held back while a tap was possible, then cancelled.
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "cancelled"}));

    got.clear();
    loop.advance(1);
    window->tap({50, 50});
    loop.advance(0.1);
    window->tap({52, 51});
    EXPECT_EQ(got, std::vector<std::string>{"double"});
    loop.advance(1);
    EXPECT_EQ(got, std::vector<std::string>{"double"});
}

TEST_F(Touches, TapThatNeitherCancelsNorDelaysLeavesTheViewItsTouches) {
    auto tap = std::make_shared<TapGestureRecognizer>();
    tap->setCancelsTouchesInView(false);
    tap->setDelaysTouchesEnded(false);
    int taps = 0;
    tap->addTarget([&](GestureRecognizer&) { ++taps; });
    view->addGestureRecognizer(tap);
    window->tap({10, 10});
    EXPECT_EQ(taps, 1);
    EXPECT_EQ(view->log, (std::vector<std::string>{"began", "ended"}));

    // Moving too far is no tap.
    window->touchDown(1, {10, 10});
    window->touchMove(1, {10, 30});
    window->touchUp(1, {10, 30});
    EXPECT_EQ(taps, 1);
}

TEST_F(Touches, LongPressBeginsAfterTheMinimumDuration) {
    auto press = std::make_shared<LongPressGestureRecognizer>();
    press->minimumPressDuration = 0.6;
    std::vector<State> states;
    press->addTarget([&](GestureRecognizer& g) { states.push_back(g.state()); });
    view->addGestureRecognizer(press);

    window->touchDown(1, {10, 10});
    loop.advance(0.5);
    window->touchUp(1, {10, 10});
    loop.advance(1);
    EXPECT_TRUE(states.empty());

    window->touchDown(1, {10, 10});
    loop.advance(0.6);
    window->touchMove(1, {40, 10});
    window->touchUp(1, {40, 10});
    EXPECT_EQ(states, (std::vector<State>{State::Began, State::Changed, State::Ended}));
}

TEST_F(Touches, SwipeNeedsItsDirectionQuickly) {
    auto swipe = std::make_shared<SwipeGestureRecognizer>();
    swipe->direction = SwipeGestureRecognizer::Up;
    int swipes = 0;
    swipe->addTarget([&](GestureRecognizer&) { ++swipes; });
    view->addGestureRecognizer(swipe);
    auto stroke = [&](Point from, Point to, double seconds) {
        window->touchDown(1, from);
        loop.advance(seconds);
        window->touchMove(1, to);
        window->touchUp(1, to);
    };
    stroke({100, 300}, {100, 200}, 0.1);
    EXPECT_EQ(swipes, 1);
    stroke({100, 300}, {100, 400}, 0.1);  // wrong way
    stroke({100, 300}, {100, 200}, 0.8);  // too slow
    EXPECT_EQ(swipes, 1);
}

TEST_F(Touches, ExclusiveTouchKeepsOtherViewsOut) {
    auto left = std::make_shared<TouchRecorder>(Rect{0, 0, 100, 100});
    auto right = std::make_shared<TouchRecorder>(Rect{200, 0, 100, 100});
    left->setExclusiveTouch(true);
    view->addSubview(left);
    view->addSubview(right);
    window->touchDown(1, {50, 50});
    window->touchDown(2, {250, 50});
    window->touchUp(2, {250, 50});
    window->touchUp(1, {50, 50});
    EXPECT_EQ(left->log, (std::vector<std::string>{"began", "ended"}));
    EXPECT_TRUE(right->log.empty());
}

TEST_F(Touches, ButtonEventsForADragThatLeavesAndComesBack) {
    auto button = Button::buttonWithType(ButtonType::RoundedRect);
    button->setFrame({100, 100, 100, 40});
    view->addSubview(button);
    std::vector<unsigned> events;
    std::vector<bool> highlighted;
    button->addTargetActionForControlEvents(
        [&](Control& c, ControlEvents e) {
            events.push_back(e);
            highlighted.push_back(c.isHighlighted());
        },
        ControlEventAllTouchEvents);

    window->touchDown(1, {150, 120});
    window->touchMove(1, {160, 125});
    window->touchMove(1, {260, 125});
    window->touchMove(1, {270, 125});
    window->touchMove(1, {150, 120});
    window->touchUp(1, {150, 120});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEventTouchDown, ControlEventTouchDragInside,
                                             ControlEventTouchDragOutside, ControlEventTouchDragExit,
                                             ControlEventTouchDragOutside, ControlEventTouchDragInside,
                                             ControlEventTouchDragEnter, ControlEventTouchUpInside}));
    EXPECT_EQ(highlighted, (std::vector<bool>{true, true, false, false, false, true, true, false}));

    events.clear();
    loop.advance(1);  // not a repeated tap
    window->touchDown(1, {150, 120});
    window->touchUp(1, {300, 300});
    EXPECT_EQ(events, (std::vector<unsigned>{ControlEventTouchDown, ControlEventTouchUpOutside}));

    // A disabled button gets nothing.
    events.clear();
    button->setEnabled(false);
    window->tap({150, 120});
    EXPECT_TRUE(events.empty());
}
