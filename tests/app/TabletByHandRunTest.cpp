// The program's composition on the tablet turned sideways, run in this process as
// `tamor --idiom tablet --orientation landscape` runs it, used as a member uses it: every finger
// goes in through the screen's touch path at the place the control shows.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "app/tour/TourScreens.h"
#include "SDK/api/TamorAPIController.h"
#include "chat/ChatViewCell.h"
#include "chat/ChatViewController.h"
#include "chat/MessagesView.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "people/FriendsSelectViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/core/SystemOpener.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/TableView.h"
#include "shell/BrowserViewController.h"
#include "shell/iPadMainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMenuViewController.h"
#include "tests/app/ProgramSuite.h"
#include "tests/support/Fingers.h"

namespace {

using programtest::waitFor;

class TabletByHandRun : public programtest::ProgramSuite {
protected:
    // The tablet, turned: before the service and the overlays are set up and before the launch
    // makes the program's window (every test ends on the phone again).
    static void onTheTurnedTablet() {
        core::DeviceProfile device = core::DeviceProfile::tablet();
        device.orientation = core::Orientation::LandscapeLeft;
        core::Device::configure(device);
    }
    static void SetUpTestSuite() {
        onTheTurnedTablet();
        ProgramSuite::SetUpTestSuite();
    }
    void SetUp() override {
        onTheTurnedTablet();
        signInAndLaunch();
        if (HasFatalFailure()) return;
        root = iPadMainViewController::Instance();
        ASSERT_TRUE(root);
        // A first run asks whether to cache music, over everything: the member answers first.
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        settle(1);
    }
    void TearDown() override {
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        if (root && root->presentedViewController()) root->dismissModalViewControllerAnimated(false);
        root.reset();
        settle(0.6);
        TamorAPIController::Instance()->logout();
        settle(0.3);
    }
    static void settle(double seconds) { core::RunLoop::main().runUntil([] { return false; }, seconds); }

    // The front-most pane's screen of kind T, once it stands.
    template <class T>
    std::shared_ptr<T> frontPane() {
        std::shared_ptr<T> found;
        waitFor([&] {
            auto stack = root->panestackViewController()->viewControllersStack();
            found = stack.empty() ? nullptr : std::dynamic_pointer_cast<T>(stack.back());
            return found != nullptr;
        }, 5);
        return found;
    }

    // The first shown view below v holding text that starts with `text`, and its cell.
    static std::shared_ptr<ui::TableViewCell> cellWithText(const std::shared_ptr<ui::View>& v, const std::string& text,
                                                           std::shared_ptr<ui::TableViewCell> cell = nullptr) {
        if (!v || v->isHidden() || v->alpha() < 0.01) return nullptr;
        if (auto c = std::dynamic_pointer_cast<ui::TableViewCell>(v)) cell = c;
        if (auto l = std::dynamic_pointer_cast<ui::Label>(v); l && cell && l->text().starts_with(text)) return cell;
        for (const auto& s : v->subviews())
            if (auto c = cellWithText(s, text, cell)) return c;
        return nullptr;
    }

    std::shared_ptr<iPadMainViewController> root;
};

// The first shown text label below v with a link drawn in it.
std::shared_ptr<UIFastLabel> labelWithALink(const std::shared_ptr<ui::View>& v) {
    if (!v || v->isHidden() || v->alpha() < 0.01) return nullptr;
    if (auto l = std::dynamic_pointer_cast<UIFastLabel>(v); l && tour::pointOnALink(*l)) return l;
    for (const auto& s : v->subviews())
        if (auto l = labelWithALink(s)) return l;
    return nullptr;
}

// The view a finger at a point of the screen meets, in the front-most window that takes it.
std::shared_ptr<ui::View> fingerMeets(ui::Point p) {
    auto windows = ui::Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        if (auto hit = (*it)->hitTest({p.x - (*it)->frame().x(), p.y - (*it)->frame().y()}, nullptr)) return hit;
    return nullptr;
}

// Messages → the new message button → a friend: the conversation that takes the picker's pane
// opens its bubbles' links, a page of another host of the service's domain in the browser.
TEST_F(TabletByHandRun, ALinkInTheConversationOpenedFromTheNewMessagePickerOpensTheBrowser) {
    ASSERT_TRUE(core::isLandscape(core::Device::orientation()));
    auto& menu = *root->menuViewController()->table();
    const ui::Rect row = menu.rectForRowAtIndexPath({0, iPadMenuViewController::kMessagesRow});
    ASSERT_TRUE(fingers::tapAt(fingers::onScreen(menu, {row.midX(), row.midY()})));
    auto messages = frontPane<MessagesView>();
    ASSERT_TRUE(messages && messages->NewMessageButton);
    settle(0.6);
    ASSERT_TRUE(fingers::tap(*messages->NewMessageButton));
    auto picker = frontPane<FriendsSelectViewController>();
    ASSERT_TRUE(picker);
    std::shared_ptr<ui::TableViewCell> chloe;
    ASSERT_TRUE(waitFor([&] {
        ui::screenSignature();  // laid out as the window's next frame shows it
        return (chloe = cellWithText(picker->friendsView, "Chloe")) != nullptr;
    }, 10))
        << "the friend is not in the picker";
    settle(0.6);
    ASSERT_TRUE(fingers::tap(*chloe));
    auto chat = frontPane<ChatViewController>();
    ASSERT_TRUE(chat && chat->ChatTable);
    // "Sending you the document" forwards "Meeting moved to 3pm, see https://calendar.…": the
    // top of its bubble stands above the list's top at first; the finger brings it into sight.
    std::shared_ptr<UIFastLabel> label;
    std::optional<ui::Point> at;
    auto inSight = [&] {
        ui::screenSignature();  // laid out as the window's next frame shows it
        label = nullptr;
        at.reset();
        for (const auto& cell : chat->ChatTable->visibleCells())
            if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->mess()->mid.toInt64() == 220)
                label = labelWithALink(c);
        if (!label) return false;
        auto point = tour::pointOnALink(*label);
        if (!point) return false;
        at = fingers::onScreen(*label, *point);
        const ui::Rect list = chat->ChatTable->convertRectToView(chat->ChatTable->bounds(), nullptr);
        return at->y > list.y() + 20 && at->y < list.maxY() - 20;
    };
    const ui::Point middle = fingers::centreOf(*chat->ChatTable);
    for (int drags = 0; drags < 5 && !(waitFor(inSight, 2)); ++drags) {
        ASSERT_TRUE(fingers::drag({middle.x, middle.y - 80}, {middle.x, middle.y + 40}, 0.8));
        settle(1);
    }
    ASSERT_TRUE(inSight()) << "the forwarded message's link never came into sight";
    ASSERT_EQ(fingerMeets(*at), label) << "the link is covered";
    ASSERT_TRUE(fingers::tapAt(*at));
    ASSERT_TRUE(waitFor([&] { return root->presentedViewController() != nullptr; }, 5)) << "the tapped link opened nothing";
    auto browser = std::dynamic_pointer_cast<BrowserViewController>(root->presentedViewController());
    ASSERT_TRUE(browser);
    // The page fills the turned screen between the header and the toolbar, not stretched past it
    // by the presentation's resizing.
    settle(0.5);
    const ui::Rect page = browser->webView->frame(), screen = browser->view()->bounds();
    EXPECT_EQ(page.x(), 0);
    EXPECT_EQ(page.y(), 44);
    EXPECT_EQ(page.width(), screen.width());
    EXPECT_EQ(page.maxY(), browser->toolbar->frame().y());
}

// Messages → Ксения Богданова → her number in a bubble: the tablet asks as the phone does, and
// "Yes" hands the number to the desktop's dialler.
TEST_F(TabletByHandRun, APhoneNumberInABubbleAsksAndGoesToTheDesktop) {
    std::vector<std::string> handed;
    core::SystemOpener::setLauncher([&](const std::vector<std::string>& argv, core::SystemOpener::Done done) {
        handed.push_back(argv.back());
        if (done) done(true);
        return true;
    });
    std::shared_ptr<TamorMessage> dialog;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& d : MessagesController::sharedController()->dialogsArray)
            if (d->uid.toInt64() == 11 && d->chat_id.emptyText()) dialog = d;
        return dialog != nullptr;
    }));
    ChatScreens::shared()->showChatForDialog(dialog);
    auto chat = frontPane<ChatViewController>();
    ASSERT_TRUE(chat && chat->ChatTable);
    settle(0.6);
    // "Мой номер +7 916 555-12-34, звони в любое время.", brought into sight by the finger.
    std::shared_ptr<UIFastLabel> label;
    std::optional<ui::Point> at;
    auto inSight = [&] {
        ui::screenSignature();
        label = nullptr;
        at.reset();
        for (const auto& cell : chat->ChatTable->visibleCells())
            if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->mess()->mid.toInt64() == 286)
                label = labelWithALink(c);
        if (!label) return false;
        auto point = tour::pointOnALink(*label);
        if (!point) return false;
        at = fingers::onScreen(*label, *point);
        const ui::Rect list = chat->ChatTable->convertRectToView(chat->ChatTable->bounds(), nullptr);
        return at->y > list.y() + 20 && at->y < list.maxY() - 20;
    };
    const ui::Point middle = fingers::centreOf(*chat->ChatTable);
    for (int drags = 0; drags < 8 && !(waitFor(inSight, 2)); ++drags) {
        ASSERT_TRUE(fingers::drag({middle.x, middle.y - 80}, {middle.x, middle.y + 40}, 0.8));
        settle(1);
    }
    ASSERT_TRUE(inSight()) << "the number never came into sight";
    ASSERT_EQ(fingerMeets(*at), label) << "the number is covered";
    ASSERT_TRUE(fingers::tapAt(*at));
    ASSERT_TRUE(waitFor([] { return !ui::AlertView::visibleAlerts().empty(); }, 5)) << "the tapped number asked nothing";
    auto alert = ui::AlertView::visibleAlerts().back();
    EXPECT_NE(alert->message().find("+7916555-12-34"), std::string::npos) << alert->message();
    ASSERT_EQ(alert->buttonTitleAtIndex(1), core::Strings::localized("Yes"));
    settle(0.4);  // it pops up
    const ui::Rect yes = alert->buttonRectAtIndex(1);
    ASSERT_TRUE(fingers::tapAt(fingers::onScreen(*alert, {yes.midX(), yes.midY()})));
    EXPECT_TRUE(waitFor([&] { return !handed.empty(); }, 5)) << "Yes handed nothing to the desktop";
    EXPECT_EQ(handed, (std::vector<std::string>{"tel://+7916555-12-34"}));
    core::SystemOpener::setLauncher({});
}

}  // namespace

