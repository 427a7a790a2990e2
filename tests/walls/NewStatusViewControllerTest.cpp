// The status editor: the 140-unit limit refuses an edit whole, Save hands back the trimmed
// text (empty included) and closes, and the phone's portrait field leaves room for the keyboard.
#include <gtest/gtest.h>

#include "platform/core/Device.h"
#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "walls/NewStatusViewController.h"

namespace {

using core::utf16::Range;

TEST(StatusLimit, AnEditPastTheLimitIsRefusedWhole) {
    const std::string full(140, 'a');
    const std::string over(150, 'a');
    const std::string emoji = "\xF0\x9F\x8C\x8A";  // two UTF-16 units
    const struct {
        const char* name;
        std::string text;
        Range range;
        std::string replacement;
        bool allowed;
    } cases[] = {
        {"typing at 139", std::string(139, 'a'), {139, 0}, "b", true},
        {"typing at 140", full, {140, 0}, "b", false},
        {"a paste making 141", std::string(130, 'a'), {130, 0}, std::string(11, 'b'), false},
        {"five replaced by five", full, {10, 5}, "bcdef", true},
        {"shortening 140", full, {139, 1}, "", true},
        {"an emoji counts two", std::string(139, 'a'), {139, 0}, emoji, false},
        {"over 140, one deleted", over, {149, 1}, "", false},
        {"over 140, cut to 140", over, {0, 10}, "", true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NewStatusViewController::allowsEdit(c.text, c.range, c.replacement), c.allowed) << c.name;
}

class StatusEditor : public ::testing::Test {
protected:
    void TearDown() override {
        core::Device::configure(core::DeviceProfile::phone());
        ui::Application::sharedApplication().resetForTesting();
    }
    struct Page : NewStatusViewControllerDelegate {
        std::vector<std::string> entered;
        void newStatusEntered(const std::string& text) override { entered.push_back(text); }
    };
};

TEST_F(StatusEditor, SaveTrimsHandsBackAndCloses) {
    core::DeviceProfile phone = core::DeviceProfile::phone();
    phone.screenHeight = 568;
    core::Device::configure(phone);
    auto below = std::make_shared<ui::ViewController>();
    auto nav = ui::NavigationController::initWithRootViewController(below);
    auto window = std::make_shared<ui::Window>();
    window->setRootViewController(nav);
    window->makeKeyAndVisible();
    auto editor = NewStatusViewController::initWithCurrentStatus("Out at sea");
    auto page = std::make_shared<Page>();
    editor->delegate = page;
    nav->pushViewControllerAnimated(editor, false);
    editor->viewWillAppear(false);
    EXPECT_EQ(editor->MessageField->text(), "Out at sea");
    EXPECT_EQ(editor->MessageField->frame().height(), 288);
    editor->MessageField->setText("  \n Back on shore \n ");
    editor->SendButtonPressed();
    EXPECT_EQ(page->entered, (std::vector<std::string>{"Back on shore"}));
    core::RunLoop::main().runUntil([&] { return nav->topViewController() == below; }, 2);
    EXPECT_EQ(nav->topViewController(), below);

    auto blank = NewStatusViewController::initWithCurrentStatus("");
    blank->delegate = page;
    nav->pushViewControllerAnimated(blank, false);
    blank->MessageField->setText(" \n ");
    blank->SendButtonPressed();
    EXPECT_EQ(page->entered.back(), "");
}

}  // namespace
