#include <gtest/gtest.h>

#include "platform/core/RunLoop.h"
#include "platform/core/Device.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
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
    void note(const std::string& what, int tag, int i) {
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
