#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class KeyboardTest : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<Window>();
        window->makeKeyAndVisible();
        input = std::make_shared<TextView>(Rect{0, 0, 320, 100});
        window->addSubview(input);
        core::NotificationCenter::defaultCenter().addObserver(this, "", [&](const core::Notification& n) {
            if (n.name.rfind("ui.keyboard", 0) == 0) seen.push_back(n);
        });
    }
    void TearDown() override {
        if (auto r = View::firstResponder()) r->resignFirstResponder();
        loop.advance(1);
        core::NotificationCenter::defaultCenter().removeObserver(this);
        core::Device::configure(core::DeviceProfile::phone());
        Application::sharedApplication().resetForTesting();
    }
    Rect frameOf(const core::Notification& n, const char* key) { return rectFromJson(n.userInfo[key]); }

    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Window> window;
    std::shared_ptr<TextView> input;
    std::vector<core::Notification> seen;
};

}  // namespace

// A turn while the keyboard is up announces it again, from the old strip to the new one, so
// the screens learn its landscape size (its frame's width there).
TEST_F(KeyboardTest, TurningWhileUpAnnouncesTheNewFrames) {
    ASSERT_TRUE(input->becomeFirstResponder());
    loop.advance(Keyboard::kAnimationDuration);
    seen.clear();
    Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].name, kKeyboardWillShowNotification);
    EXPECT_EQ(frameOf(seen[0], kKeyboardFrameBeginUserInfoKey), (Rect{0, 264, 320, 216}));
    EXPECT_EQ(frameOf(seen[0], kKeyboardFrameEndUserInfoKey), (Rect{158, 0, 162, 480}));
    EXPECT_EQ(Keyboard::shared().window()->frame(), (Rect{0, 158, 480, 162}));
    EXPECT_EQ(Keyboard::shared().keyboardView()->frame(), (Rect{0, 0, 480, 162}));
    loop.advance(Keyboard::kAnimationDuration);
    EXPECT_EQ(seen.back().name, kKeyboardDidShowNotification);

    // Turned while down: nothing is announced.
    input->resignFirstResponder();
    loop.advance(Keyboard::kAnimationDuration);
    seen.clear();
    Application::sharedApplication().rotateToOrientation(core::Orientation::Portrait);
    EXPECT_TRUE(seen.empty());
}

// The chat drags the keys down with a finger that passes a threshold above them, and lets go:
// left away from their place they hide from where they stand; brought back, they stay.
TEST_F(KeyboardTest, InteractiveDragHidesPastTheThresholdAndReturnsShortOfIt) {
    auto& keyboard = Keyboard::shared();
    const double threshold = 250;
    // What the screen does on each move: below the threshold the keys follow the finger.
    auto follow = [&](double fingerY) {
        auto view = Application::sharedApplication().keyboardView();
        double d = fingerY > threshold ? fingerY - threshold : 0;
        view->setFrame({0, d, view->frame().width(), view->frame().height()});
    };
    struct Case {
        std::vector<double> moves;
        bool hides;
    };
    const Case cases[] = {
        {{240, 300, 350}, true},       // 100 below: hides
        {{300, 350, 240}, false},      // brought back above: stays
        {{200, 249}, false},           // never past it
        {{260}, true},                 // a little past it is enough
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.moves.back());
        ASSERT_TRUE(input->becomeFirstResponder());
        loop.advance(Keyboard::kAnimationDuration);
        auto view = Application::sharedApplication().keyboardView();
        ASSERT_TRUE(view);
        EXPECT_EQ(view.get(), keyboard.keyboardView().get());
        EXPECT_EQ(view->frame(), (Rect{0, 0, 320, 216}));  // in place at each show
        seen.clear();
        for (double y : c.moves) follow(y);
        double dragged = keyboard.interactiveOffset();
        EXPECT_EQ(keyboard.endInteractiveDrag(), c.hides);
        EXPECT_EQ(keyboard.isVisible(), !c.hides);
        EXPECT_EQ(input->isFirstResponder(), !c.hides);
        if (c.hides) {
            ASSERT_EQ(seen.size(), 1u);
            EXPECT_EQ(seen[0].name, kKeyboardWillHideNotification);
            // From where the keys stood: a screen scales its animation by what is left.
            EXPECT_EQ(frameOf(seen[0], kKeyboardFrameBeginUserInfoKey), (Rect{0, 264 + dragged, 320, 216}));
            EXPECT_EQ(frameOf(seen[0], kKeyboardFrameEndUserInfoKey), (Rect{0, 480, 320, 216}));
        } else {
            EXPECT_TRUE(seen.empty());
            input->resignFirstResponder();
        }
        loop.advance(Keyboard::kAnimationDuration);
    }

    // An input whose delegate keeps the focus keeps the keys up, back in their place.
    struct Keep : TextViewDelegate {
        bool textViewShouldEndEditing(TextView&) override { return false; }
    };
    auto keep = std::make_shared<Keep>();
    input->setDelegate(keep);
    ASSERT_TRUE(input->becomeFirstResponder());
    follow(300);
    EXPECT_FALSE(keyboard.endInteractiveDrag());
    EXPECT_TRUE(keyboard.isVisible());
    EXPECT_EQ(keyboard.interactiveOffset(), 0);
    input->setDelegate(std::weak_ptr<TextViewDelegate>());
}

// The on-screen keys and a desktop keyboard type through the same entry point.
TEST_F(KeyboardTest, KeysTypeIntoTheFocusedInput) {
    EXPECT_FALSE(Keyboard::shared().insertText("x"));  // nobody to type into
    ASSERT_TRUE(input->becomeFirstResponder());
    auto keys = Keyboard::shared().window();
    ASSERT_TRUE(keys);
    EXPECT_FALSE(keys->isHidden());
    EXPECT_EQ(Application::sharedApplication().windows().back(), keys);  // in front of the screens
    // Taps in the keyboard window's coordinates: q (first key), space, return, delete.
    const Point q{18, 29}, space{100, 190}, ret{290, 190}, del{300, 134};
    for (Point p : {q, space, ret, del, q}) keys->tap(p);
    EXPECT_EQ(input->text(), "q q");
    EXPECT_TRUE(Keyboard::shared().insertText("ЖЖ"));
    EXPECT_TRUE(Keyboard::shared().deleteBackward());
    EXPECT_TRUE(Keyboard::shared().returnKey());
    EXPECT_EQ(input->text(), "q qЖ\n");
}
