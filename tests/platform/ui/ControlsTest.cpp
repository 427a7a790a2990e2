#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "platform/gfx/Context.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

class Controls : public ::testing::Test {
protected:
    void SetUp() override {
        loop.setManualClock(true);
        window = std::make_shared<Window>(Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
    }
    void TearDown() override {
        if (auto r = View::firstResponder()) r->resignFirstResponder();
        loop.advance(1);
        core::NotificationCenter::defaultCenter().removeObserver(this);
        core::Device::configure(core::DeviceProfile::phone());
        Application::sharedApplication().resetForTesting();
    }
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Window> window;
};

}  // namespace

TEST_F(Controls, ButtonFallsBackToTheNormalStateAndFitsItsTitle) {
    auto b = Button::buttonWithType(ButtonType::Custom);
    b->setTitleForState("Send", ControlStateNormal);
    b->setTitleColorForState(gfx::Color::black(), ControlStateNormal);
    b->setTitleColorForState(gfx::Color::white(), ControlStateHighlighted);
    EXPECT_EQ(b->currentTitle(), "Send");
    EXPECT_EQ(b->currentTitleColor(), gfx::Color::black());
    b->setHighlighted(true);
    EXPECT_EQ(b->currentTitle(), "Send");
    EXPECT_EQ(b->currentTitleColor(), gfx::Color::white());
    b->setSelected(true);  // highlighted and selected: nothing set, falls back to normal
    EXPECT_EQ(b->currentTitleColor(), gfx::Color::black());
    b->sizeToFit();
    EXPECT_GT(b->frame().width(), 20);
    EXPECT_GT(b->frame().height(), 10);
}

TEST_F(Controls, SwitchSliderAndSegmentsSendValueChanged) {
    auto sw = std::make_shared<Switch>(Point{10, 10});
    auto slider = std::make_shared<Slider>(Rect{10, 100, 223, 23});
    auto seg = std::make_shared<SegmentedControl>(std::vector<std::string>{"All", "Online"});
    seg->setFrame({10, 200, 200, 30});
    for (auto v : std::initializer_list<ViewPtr>{sw, slider, seg}) window->addSubview(v);
    int changes = 0;
    for (Control* c : std::initializer_list<Control*>{sw.get(), slider.get(), seg.get()})
        c->addTargetActionForControlEvents([&](Control&, ControlEvents) { ++changes; }, ControlEventValueChanged);

    EXPECT_EQ(sw->frame().size, Switch::kSize);
    window->tap({40, 20});
    EXPECT_TRUE(sw->isOn());
    EXPECT_EQ(changes, 1);

    // The thumb's centre runs from 21.5 to 221.5 in window coordinates.
    window->touchDown(1, {21.5, 110});
    window->touchMove(1, {121.5, 110});
    EXPECT_NEAR(slider->value(), 0.5, 1e-9);
    window->touchMove(1, {400, 110});
    window->touchUp(1, {400, 110});
    EXPECT_NEAR(slider->value(), 1, 1e-9);
    EXPECT_EQ(changes, 3);

    window->tap({150, 210});
    EXPECT_EQ(seg->selectedSegmentIndex(), 1);
    window->tap({150, 210});  // no change, no event
    EXPECT_EQ(changes, 4);
    seg->setSelectedSegmentIndex(0);  // set in code: no event
    EXPECT_EQ(changes, 4);
}

TEST_F(Controls, LabelCutsAndShrinksItsText) {
    auto label = std::make_shared<Label>(Rect{0, 0, 80, 21});
    label->setText("A rather long line of text");
    Size natural = label->sizeThatFits({0, 0});
    EXPECT_GT(natural.width, 80);
    EXPECT_EQ(natural.height, std::ceil(label->font().lineHeight()));
    label->setAdjustsFontSizeToFitWidth(true);
    label->setMinimumFontSize(10);
    EXPECT_EQ(label->fontForWidth(80).pointSize(), 10);  // as small as allowed, still too wide
    EXPECT_EQ(label->fontForWidth(1000).pointSize(), 17);
    label->setNumberOfLines(0);
    Size wrapped = label->sizeThatFits({80, 0});
    EXPECT_LE(wrapped.width, 80);
    EXPECT_GT(wrapped.height, natural.height);
}

// A label keeps its laid-out text between frames: after any change that moves or cuts the
// text, it must draw what a new label with the same settings draws, never the old lines.
TEST_F(Controls, LabelDrawsItsTextAsChangedAfterDrawingItBefore) {
    struct Change {
        const char* what;
        std::function<void(Label&)> apply;
    };
    const std::vector<Change> changes = {
        {"text", [](Label& l) { l.setText("Another line, longer than the first one"); }},
        {"font", [](Label& l) { l.setFont(gfx::Font::boldSystemFont(13)); }},
        {"colour", [](Label& l) { l.setTextColor(gfx::Color::rgb255(200, 30, 30)); }},
        {"highlight", [](Label& l) { l.setHighlighted(true); }},
        {"lines", [](Label& l) { l.setNumberOfLines(0); }},
        {"break mode", [](Label& l) { l.setLineBreakMode(LineBreakMode::Clip); }},
        {"shrinking", [](Label& l) {
             l.setAdjustsFontSizeToFitWidth(true);
             l.setMinimumFontSize(9);
         }},
        {"width", [](Label& l) { l.setFrame({0, 0, 60, 42}); }},
        {"alignment", [](Label& l) { l.setTextAlignment(TextAlignment::Right); }},
        {"shadow", [](Label& l) { l.setShadowColor(gfx::Color::gray(0.5)); }},
    };
    auto make = [] {
        auto l = std::make_shared<Label>(Rect{0, 0, 120, 42});
        l->setText("A rather long line of text");
        l->setHighlightedTextColor(gfx::Color::white());
        return l;
    };
    auto picture = [](Label& l) {
        gfx::Context c({120, 42}, 2);
        l.renderInContext(c);
        return c.makeImage();
    };
    for (const auto& change : changes) {
        auto drawnBefore = make();
        picture(*drawnBefore);
        change.apply(*drawnBefore);
        auto fresh = make();
        change.apply(*fresh);
        EXPECT_EQ(picture(*drawnBefore).differenceFrom(picture(*fresh)), 0) << change.what;
        EXPECT_NE(picture(*fresh).differenceFrom(picture(*make())), 0) << change.what << " changed nothing";
    }
}

TEST_F(Controls, KeyboardAnnouncesItsFramesForEachDevice) {
    // Frames in the screen's portrait coordinates: in landscape the keyboard is a strip along
    // a long side, its width the keyboard's height; it comes in from the interface's bottom.
    struct Case {
        core::DeviceProfile profile;
        core::Orientation orientation;
        Rect end;
        Point hiddenShift;
    };
    const Case cases[] = {
        {core::DeviceProfile::phone(), core::Orientation::Portrait, {0, 264, 320, 216}, {0, 216}},
        {core::DeviceProfile::phone(), core::Orientation::LandscapeLeft, {158, 0, 162, 480}, {162, 0}},
        {core::DeviceProfile::tablet(), core::Orientation::Portrait, {0, 760, 768, 264}, {0, 264}},
        {core::DeviceProfile::tablet(), core::Orientation::LandscapeRight, {0, 0, 352, 1024}, {-352, 0}},
    };
    std::vector<core::Notification> seen;
    core::NotificationCenter::defaultCenter().addObserver(this, "", [&](const core::Notification& n) {
        if (n.name.rfind("ui.keyboard", 0) == 0) seen.push_back(n);
    });
    for (auto& c : cases) {
        SCOPED_TRACE(rectToJson(c.end).dump());
        seen.clear();
        auto profile = c.profile;
        profile.orientation = c.orientation;
        core::Device::configure(profile);
        auto field = std::make_shared<TextField>(Rect{0, 0, 200, 30});
        window->addSubview(field);
        ASSERT_TRUE(field->becomeFirstResponder());
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].name, kKeyboardWillShowNotification);
        EXPECT_EQ(rectFromJson(seen[0].userInfo[kKeyboardFrameEndUserInfoKey]), c.end);
        Rect hidden = c.end.offset(c.hiddenShift.x, c.hiddenShift.y);
        EXPECT_EQ(rectFromJson(seen[0].userInfo[kKeyboardFrameBeginUserInfoKey]), hidden);
        EXPECT_EQ(seen[0].userInfo[kKeyboardAnimationDurationUserInfoKey], Keyboard::kAnimationDuration);
        loop.advance(Keyboard::kAnimationDuration);
        ASSERT_EQ(seen.size(), 2u);
        EXPECT_EQ(seen[1].name, kKeyboardDidShowNotification);

        // Focus moving to another input keeps the keyboard up.
        auto other = std::make_shared<TextView>(Rect{0, 40, 200, 80});
        window->addSubview(other);
        ASSERT_TRUE(other->becomeFirstResponder());
        EXPECT_EQ(seen.size(), 2u);
        window->endEditing(true);
        ASSERT_EQ(seen.size(), 3u);
        EXPECT_EQ(seen[2].name, kKeyboardWillHideNotification);
        EXPECT_EQ(rectFromJson(seen[2].userInfo[kKeyboardFrameEndUserInfoKey]), hidden);
        // The keys stand in their own window along the interface's bottom.
        EXPECT_EQ(Keyboard::shared().window()->windowLevel(), kWindowLevelKeyboard);
        EXPECT_EQ(Keyboard::shared().window()->frame(), Keyboard::interfaceRectFromScreenRect(c.end, c.orientation));
        loop.advance(Keyboard::kAnimationDuration);
        EXPECT_EQ(seen.back().name, kKeyboardDidHideNotification);
        field->removeFromSuperview();
        other->removeFromSuperview();
    }
}

TEST_F(Controls, TextInputsAskTheirDelegates) {
    struct Limit : TextFieldDelegate, TextViewDelegate {
        std::vector<std::string> asked;
        int returns = 0;
        bool textFieldShouldChangeCharactersInRangeReplacementString(TextField& f, core::utf16::Range r,
                                                                     const std::string& s) override {
            asked.push_back(std::to_string(r.location) + "+" + std::to_string(r.length) + ":" + s);
            return core::utf16::length(f.text()) - r.length + core::utf16::length(s) <= 3;
        }
        bool textFieldShouldReturn(TextField&) override { return ++returns, false; }
        bool textViewShouldChangeTextInRangeReplacementText(TextView&, core::utf16::Range,
                                                            const std::string& s) override {
            if (s == "\n") ++returns;
            return s != "\n";  // return sends instead of breaking the line
        }
    };
    auto d = std::make_shared<Limit>();
    auto field = std::make_shared<TextField>(Rect{0, 0, 200, 30});
    field->setDelegate(d);
    field->setSecureTextEntry(true);
    int changed = 0, exits = 0;
    field->addTargetActionForControlEvents([&](Control&, ControlEvents) { ++changed; }, ControlEventEditingChanged);
    field->addTargetActionForControlEvents([&](Control&, ControlEvents) { ++exits; }, ControlEventEditingDidEndOnExit);
    field->insertText("ab");
    field->insertText("😀");  // two units: would make four
    field->insertText("c");
    EXPECT_EQ(field->text(), "abc");
    EXPECT_EQ(field->displayedText(), "●●●");
    field->deleteBackward();
    EXPECT_EQ(field->text(), "ab");
    EXPECT_EQ(d->asked, (std::vector<std::string>{"0+0:ab", "2+0:😀", "2+0:c", "2+1:"}));
    EXPECT_EQ(changed, 3);
    field->returnKey();
    EXPECT_EQ(exits, 0);
    EXPECT_EQ(d->returns, 1);

    auto view = std::make_shared<TextView>(Rect{0, 0, 200, 100});
    view->setDelegate(d);
    view->insertText("hi 😀");
    view->deleteBackward();  // the emoji goes whole
    view->returnKey();
    EXPECT_EQ(view->text(), "hi ");
    EXPECT_EQ(d->returns, 2);
}
