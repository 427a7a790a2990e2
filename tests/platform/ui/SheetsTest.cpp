#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/core/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Window.h"

using namespace ui;

namespace {

struct Answers : AlertViewDelegate, ActionSheetDelegate {
    std::vector<std::string> calls;
    void alertViewClickedButtonAtIndex(AlertView& a, int i) override { note("clicked", a.tag(), i); }
    void alertViewWillDismissWithButtonIndex(AlertView& a, int i) override { note("will", a.tag(), i); }
    void alertViewDidDismissWithButtonIndex(AlertView& a, int i) override { note("did", a.tag(), i); }
    void actionSheetClickedButtonAtIndex(ActionSheet& a, int i) override { note("sheet clicked", a.tag(), i); }
    void note(const std::string& what, std::int64_t tag, int i) {
        calls.push_back(what + " " + std::to_string(tag) + ":" + std::to_string(i));
    }
};

class Sheets : public ::testing::Test {
protected:
    void SetUp() override { loop.setManualClock(true); }
    void TearDown() override {
        loop.advance(1);
        Application::sharedApplication().resetForTesting();
        core::Device::configure(core::DeviceProfile::phone());
    }
    core::RunLoop& loop = core::RunLoop::main();
    std::shared_ptr<Answers> answers = std::make_shared<Answers>();
};

}  // namespace

TEST_F(Sheets, AnAlertAnsweredByIndexTellsItsDelegateOnce) {
    auto alert = std::make_shared<AlertView>("Delete?", "It cannot be undone.", answers, "Cancel",
                                             std::vector<std::string>{"Delete", "Archive"});
    alert->setTag(888);
    EXPECT_EQ(alert->cancelButtonIndex(), 0);
    EXPECT_EQ(alert->firstOtherButtonIndex(), 1);
    EXPECT_FALSE(alert->clickButtonAtIndex(1));  // not shown yet
    alert->show();
    ASSERT_EQ(AlertView::visibleAlerts(), (std::vector<AlertViewPtr>{alert}));
    EXPECT_EQ(alert->window()->windowLevel(), kWindowLevelAlert);

    EXPECT_FALSE(alert->clickButtonAtIndex(3));
    EXPECT_TRUE(AlertView::visibleAlerts().front()->clickButtonAtIndex(1));
    EXPECT_FALSE(alert->clickButtonAtIndex(2));  // answered already
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"clicked 888:1", "will 888:1"}));
    EXPECT_TRUE(AlertView::visibleAlerts().empty());
    loop.advance(ButtonSheet::kDismissDuration + 0.01);
    EXPECT_EQ(answers->calls.back(), "did 888:1");
    EXPECT_EQ(answers->calls.size(), 3u);
    EXPECT_EQ(alert->window(), nullptr);
}

// A finger on the screen: the alert's window is in front and takes it; only a lift inside a
// button's drawn rectangle clicks that button.
TEST_F(Sheets, AFingerLiftedOnAnAlertButtonClicksIt) {
    auto alert = std::make_shared<AlertView>("Cache music?", "", answers, "No", std::vector<std::string>{"Yes"});
    alert->show();
    auto onScreen = [&](int i) { return alert->convertRectToView(alert->buttonRectAtIndex(i), nullptr); };
    ASSERT_GT(onScreen(1).minX(), onScreen(0).maxX());  // two buttons side by side
    EXPECT_TRUE(screenTouches::tap(1, {onScreen(0).maxX() + 1, onScreen(0).midY()}));  // the gap
    EXPECT_TRUE(screenTouches::tap(1, {alert->frame().midX(), alert->frame().minY() + 5}));  // the title
    EXPECT_TRUE(answers->calls.empty());
    loop.advance(1);
    EXPECT_TRUE(screenTouches::tap(1, {onScreen(1).midX(), onScreen(1).midY()}));
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"clicked 0:1", "will 0:1"}));
}

TEST_F(Sheets, AlertStylesCarryTheirTextFields) {
    auto alert = std::make_shared<AlertView>("Sign in", "", answers, "Cancel", std::vector<std::string>{"OK"});
    alert->setAlertViewStyle(AlertViewStyle::LoginAndPasswordInput);
    ASSERT_TRUE(alert->textFieldAtIndex(1));
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isSecureTextEntry());
    EXPECT_TRUE(alert->textFieldAtIndex(1)->isSecureTextEntry());
    EXPECT_FALSE(alert->textFieldAtIndex(2));
    alert->show();
    EXPECT_TRUE(alert->textFieldAtIndex(0)->isFirstResponder());
    alert->dismissWithClickedButtonIndexAnimated(0, false);
    EXPECT_TRUE(answers->calls.empty() || answers->calls.front() == "will 0:0");
    EXPECT_FALSE(alert->textFieldAtIndex(0)->isFirstResponder());
}

TEST_F(Sheets, ActionSheetsNumberTheirButtonsAndRememberTheirAnchor) {
    core::Device::configure(core::DeviceProfile::tablet());
    auto sheet = std::make_shared<ActionSheet>("Photo", answers, "Cancel", "Remove",
                                               std::vector<std::string>{"Take", "Choose"});
    EXPECT_EQ(sheet->destructiveButtonIndex(), 0);
    EXPECT_EQ(sheet->firstOtherButtonIndex(), 1);
    EXPECT_EQ(sheet->cancelButtonIndex(), 3);

    auto host = std::make_shared<Window>();
    auto anchor = std::make_shared<View>(Rect{100, 200, 40, 30});
    host->addSubview(anchor);
    sheet->showFromRectInViewAnimated({0, 0, 40, 30}, anchor, true);
    EXPECT_EQ(sheet->anchor(), ActionSheet::Anchor::Rect);
    EXPECT_EQ(sheet->anchorRect(), (Rect{100, 200, 40, 30}));
    EXPECT_EQ(sheet->frame().y(), 230);  // below the anchor on the tablet
    ASSERT_EQ(ActionSheet::visibleActionSheets().size(), 1u);
    ActionSheet::visibleActionSheets().front()->clickButtonAtIndex(2);
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"sheet clicked 0:2"}));

    auto tabs = std::make_shared<TabBar>();
    auto again = std::make_shared<ActionSheet>("", answers, "Cancel", "", std::vector<std::string>{});
    again->showFromTabBar(tabs);
    EXPECT_EQ(again->anchor(), ActionSheet::Anchor::TabBar);
}

namespace {

enum class Answer { Button, Cancel, Dim, Escape };

struct SheetCase {
    const char* name;
    bool tablet;
    Answer how;
    int expected;  // the index the delegate hears; -2 for no answer
};

}  // namespace

// Every way a person answers a sheet, on the phone (sliding up from the bottom) and on the
// tablet (in a popover beside a bar button): a finger on a button or on Cancel, a finger on
// the dimmed rest of the screen, and the desktop's Escape.
TEST_F(Sheets, ActionSheetsAnswerAFingerOnAButtonCancelOrTheDimAndEscape) {
    const std::vector<SheetCase> cases = {
        {"phone button", false, Answer::Button, 1},  {"phone cancel", false, Answer::Cancel, 2},
        {"phone dim", false, Answer::Dim, 2},        {"phone escape", false, Answer::Escape, 2},
        {"tablet button", true, Answer::Button, 1},  {"tablet cancel", true, Answer::Cancel, 2},
        {"tablet dim", true, Answer::Dim, 2},        {"tablet escape", true, Answer::Escape, 2},
    };
    for (const auto& c : cases) {
        core::Device::configure(c.tablet ? core::DeviceProfile::tablet() : core::DeviceProfile::phone());
        answers->calls.clear();
        auto host = std::make_shared<Window>();
        host->makeKeyAndVisible();
        auto anchor = std::make_shared<View>(Rect{600, 30, 40, 30});
        host->addSubview(anchor);
        auto item = std::make_shared<BarButtonItem>(anchor);
        auto sheet = std::make_shared<ActionSheet>("", answers, "Cancel", "", std::vector<std::string>{"Save", "Copy"});
        if (c.tablet) sheet->showFromBarButtonItemAnimated(item, true);
        else sheet->showInView(host);
        ASSERT_TRUE(sheet->isVisible()) << c.name;
        EXPECT_EQ(sheet->isInPopover(), c.tablet) << c.name;
        auto onScreen = [&](int i) { return sheet->convertRectToView(sheet->buttonRectAtIndex(i), nullptr); };
        switch (c.how) {
        case Answer::Button: EXPECT_TRUE(screenTouches::tap(1, {onScreen(1).midX(), onScreen(1).midY()})); break;
        case Answer::Cancel: EXPECT_TRUE(screenTouches::tap(1, {onScreen(2).midX(), onScreen(2).midY()})); break;
        case Answer::Dim: EXPECT_TRUE(screenTouches::tap(1, {sheet->frame().midX(), sheet->frame().minY() - 40})); break;
        case Answer::Escape: EXPECT_TRUE(ButtonSheet::cancelFrontMost()); break;
        }
        EXPECT_EQ(answers->calls, (std::vector<std::string>{"sheet clicked 0:" + std::to_string(c.expected)})) << c.name;
        EXPECT_FALSE(sheet->isVisible()) << c.name;
        loop.advance(1);
        // The window beneath takes fingers again.
        EXPECT_EQ(Application::sharedApplication().keyWindow(), host) << c.name;
        Application::sharedApplication().resetForTesting();
    }
}

// A finger on the sheet between its buttons, or on its title, answers nothing; the sheet stays.
TEST_F(Sheets, AFingerBesideTheButtonsAnswersNothing) {
    auto host = std::make_shared<Window>();
    host->makeKeyAndVisible();
    auto sheet = std::make_shared<ActionSheet>("Photo", answers, "Cancel", "Delete", std::vector<std::string>{"Save"});
    sheet->showInView(host);
    Rect first = sheet->convertRectToView(sheet->buttonRectAtIndex(0), nullptr);
    Rect second = sheet->convertRectToView(sheet->buttonRectAtIndex(1), nullptr);
    ASSERT_LT(first.maxY(), second.minY());
    EXPECT_TRUE(screenTouches::tap(1, {first.midX(), (first.maxY() + second.minY()) / 2}));
    EXPECT_TRUE(screenTouches::tap(1, {sheet->frame().midX(), sheet->frame().minY() + 4}));
    EXPECT_TRUE(screenTouches::tap(1, {first.minX() - 10, first.midY()}));
    EXPECT_TRUE(answers->calls.empty());
    EXPECT_TRUE(sheet->isVisible());
    // A sheet without a cancel button, not in a popover, has no way out but its buttons.
    sheet->clickButtonAtIndex(1);
    loop.advance(1);
    answers->calls.clear();
    auto noCancel = std::make_shared<ActionSheet>("", answers, "", "", std::vector<std::string>{"Only"});
    noCancel->showInView(host);
    EXPECT_FALSE(ButtonSheet::cancelFrontMost());
    EXPECT_TRUE(screenTouches::tap(1, {noCancel->frame().midX(), noCancel->frame().minY() - 40}));
    EXPECT_TRUE(noCancel->isVisible());
    EXPECT_TRUE(answers->calls.empty());
}

// A sheet open while the interface turns takes its place on the turned screen: its Cancel is
// on screen and answers a finger there.
TEST_F(Sheets, ASheetOpenWhileTheInterfaceTurnsIsLaidOutForTheNewOrientation) {
    auto host = std::make_shared<Window>();
    host->makeKeyAndVisible();
    auto sheet = std::make_shared<ActionSheet>("", answers, "Cancel", "", std::vector<std::string>{"A", "B", "C"});
    sheet->showInView(host);
    Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    ASSERT_GT(screen.width(), screen.height());
    EXPECT_EQ(sheet->frame().width(), screen.width());
    EXPECT_EQ(sheet->frame().maxY(), screen.height());
    Rect cancel = sheet->convertRectToView(sheet->buttonRectAtIndex(3), nullptr);
    EXPECT_TRUE(screen.contains({cancel.maxX() - 1, cancel.maxY() - 1}));
    EXPECT_TRUE(screenTouches::tap(1, {cancel.midX(), cancel.midY()}));
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"sheet clicked 0:3"}));
    Application::sharedApplication().rotateToOrientation(core::Orientation::Portrait);
}

// Escape answers the alert in front with its cancel button (a single-button alert with its one
// button); a finger beside an alert answers nothing.
TEST_F(Sheets, EscapeAnswersTheFrontAlertAndTheDimBesideAnAlertDoesNothing) {
    auto back = std::make_shared<AlertView>("First", "", answers, "Close", std::vector<std::string>{"Go"});
    back->setTag(1);
    back->show();
    auto front = std::make_shared<AlertView>("Second", "", answers, "", std::vector<std::string>{"OK"});
    front->setTag(2);
    front->show();
    EXPECT_TRUE(screenTouches::tap(1, {front->frame().midX(), front->frame().minY() - 30}));
    EXPECT_TRUE(answers->calls.empty());
    EXPECT_TRUE(ButtonSheet::cancelFrontMost());
    EXPECT_TRUE(ButtonSheet::cancelFrontMost());
    EXPECT_FALSE(ButtonSheet::cancelFrontMost());
    EXPECT_EQ(answers->calls, (std::vector<std::string>{"clicked 2:0", "will 2:0", "clicked 1:0", "will 1:0"}));
}
