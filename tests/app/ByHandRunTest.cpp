// The program's composition, run in this process as `tamor` runs it, against its own
// simulator, used as a member uses it in the window: every finger goes in through the
// screen's touch path at the place the control shows, every key into the first responder.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "app/CallOnStart.h"
#include "app/GroupsNewsOnStart.h"
#include "app/tour/TourScreens.h"
#include "calls/CallViewController.h"
#include "chat/ChatViewCell.h"
#include "chat/ChatViewController.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "news/NewsSearchViewController.h"
#include "news/NewsViewController.h"
#include "platform/core/Json.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/Switch.h"
#include "platform/ui/Window.h"
#include "shell/BrowserViewController.h"
#include "shell/MainViewController.h"
#include "shell/SettingsView.h"
#include "walls/NewWallPostViewController.h"
#include "walls/WallViewCell.h"
#include "walls/WallViewController.h"
#include "tests/app/ProgramSuite.h"
#include "tests/support/Fingers.h"
#include "tests/support/TestSupport.h"

namespace {

using programtest::waitFor;

class ByHandRun : public programtest::ProgramSuite {
protected:
    void SetUp() override {
        signInAndLaunch();
        if (HasFatalFailure()) return;
        root = MainViewController::Instance();
        ASSERT_TRUE(root);
        // A first run asks whether to cache music, over everything: the member answers first.
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        settle(0.6);
    }
    void TearDown() override {
        ui::Application::sharedApplication().rotateToOrientation(core::Orientation::Portrait);
        for (const auto& alert : ui::AlertView::visibleAlerts()) alert->dismissWithClickedButtonIndexAnimated(0, false);
        if (auto top = windowRoot(); top && top->presentedViewController()) top->dismissModalViewControllerAnimated(false);
        if (root) root->popToRootViewControllerAnimated(false);
        root.reset();
        settle(0.6);
        TamorAPIController::Instance()->logout();
        settle(0.3);
    }
    static void settle(double seconds) { core::RunLoop::main().runUntil([] { return false; }, seconds); }

    // What the key window shows at its root; modal screens are presented over it.
    static std::shared_ptr<ui::ViewController> windowRoot() {
        auto window = ui::Application::sharedApplication().keyWindow();
        return window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    }
    static std::shared_ptr<ui::ViewController> presented() {
        auto top = windowRoot();
        return top ? top->presentedViewController() : nullptr;
    }

    // A tab of the phone root, tapped on the tab bar.
    void tapTab(int index) {
        auto& bar = *root->tabBar()->tabBar();
        const ui::Rect item = bar.rectForItemAtIndex(index);
        ASSERT_TRUE(fingers::tapAt(fingers::onScreen(bar, {item.midX(), item.midY()})));
        settle(0.6);
    }

    // The front-most view of kind T at a point of the screen: the view a finger there meets
    // (in the front-most window that takes it, as the screen's touch path chooses), or the
    // nearest one holding it.
    template <class T>
    static std::shared_ptr<T> under(ui::Point p) {
        ui::screenSignature();
        auto windows = ui::Application::sharedApplication().windows();
        for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
            auto hit = (*it)->hitTest({p.x - (*it)->frame().x(), p.y - (*it)->frame().y()}, nullptr);
            if (!hit) continue;
            for (auto v = hit; v; v = v->superview())
                if (auto t = std::dynamic_pointer_cast<T>(v)) return t;
            return nullptr;
        }
        return nullptr;
    }

    // The first visible view of kind T in the key window, depth first.
    template <class T>
    static std::shared_ptr<T> visible(const std::shared_ptr<ui::View>& from) {
        if (!from || from->isHidden() || from->alpha() < 0.01) return nullptr;
        if (auto t = std::dynamic_pointer_cast<T>(from)) return t;
        for (const auto& v : from->subviews())
            if (auto t = visible<T>(v)) return t;
        return nullptr;
    }
    template <class T>
    static std::shared_ptr<T> visible() {
        ui::screenSignature();  // laid out as the window's next frame shows it
        for (const auto& window : ui::Application::sharedApplication().windows())
            if (window->isKeyWindow()) return visible<T>(window);
        return nullptr;
    }

    // While a search shows its results, its bar is on screen, not covered, and holds the query.
    static void expectBarInSight(const ui::SearchBar& bar, const std::string& query) {
        const ui::Point centre = fingers::centreOf(bar);
        const ui::Size screen = ui::screenSize();
        EXPECT_TRUE(centre.y > 0 && centre.y < screen.height && centre.x > 0 && centre.x < screen.width)
            << "the bar went off screen, at " << centre.y;
        auto met = under<ui::SearchBar>(fingers::centreOf(*bar.textField()));
        EXPECT_EQ(met.get(), &bar) << "a finger on the bar meets something else";
        EXPECT_EQ(bar.text(), query);
    }

    // The conversation with a member, in front, or null.
    std::shared_ptr<ChatViewController> openDialogWith(std::int64_t uid) {
        auto messages = MessagesController::sharedController();
        std::shared_ptr<TamorMessage> dialog;
        waitFor([&] {
            for (const auto& d : messages->dialogsArray)
                if (d->uid.toInt64() == uid && d->chat_id.emptyText()) dialog = d;
            return dialog != nullptr;
        });
        if (!dialog) return nullptr;
        ChatScreens::shared()->showChatForDialog(dialog);
        settle(0.6);
        auto chat = std::dynamic_pointer_cast<ChatViewController>(root->topViewController());
        return chat && chat->ChatTable ? chat : nullptr;
    }
    // The bubble of a message among the cells drawn now, or null.
    static std::shared_ptr<ChatViewCell> drawnBubble(ChatViewController& chat, std::int64_t mid) {
        chat.ChatTable->layoutIfNeeded();
        for (const auto& cell : chat.ChatTable->visibleCells())
            if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->mess()->mid.toInt64() == mid)
                return c;
        return nullptr;
    }
    // The bubble of a message, brought by the finger into the middle of the list, clear of the bars.
    static std::shared_ptr<ChatViewCell> bubbleInSight(ChatViewController& chat, std::int64_t mid) {
        std::shared_ptr<ChatViewCell> bubble;
        auto drawn = [&] { return (bubble = drawnBubble(chat, mid)) != nullptr; };
        const ui::Point middle = fingers::centreOf(*chat.ChatTable);
        for (int drags = 0; drags < 5 && !(waitFor(drawn, 2) && fingers::centreOf(*bubble).y < middle.y + 60 &&
                                           fingers::centreOf(*bubble).y > middle.y - 120);
             ++drags) {
            if (!fingers::drag({middle.x, middle.y - 80}, {middle.x, middle.y + 40}, 0.8)) return nullptr;
            settle(1);
        }
        return bubble;
    }
    // The browser in front, once its page has come: the phone pushes it, the tablet presents it.
    std::shared_ptr<BrowserViewController> browserWithItsPage() {
        std::shared_ptr<BrowserViewController> browser;
        const bool loaded = waitFor(
            [&] {
                browser = std::dynamic_pointer_cast<BrowserViewController>(root->topViewController());
                if (!browser) browser = std::dynamic_pointer_cast<BrowserViewController>(presented());
                return browser && browser->webView && !browser->webView->isLoading() &&
                       !browser->webView->requestUrl().empty();
            },
            15);
        return loaded ? browser : nullptr;
    }
    // A finger on the first link drawn in the bubble's text, where nothing covers it.
    static void tapTheLinkIn(ChatViewCell& bubble) {
        auto point = tour::pointOnALink(*bubble.messageLabel2);
        ASSERT_TRUE(point) << "no link drawn in the bubble";
        ASSERT_EQ(under<UIFastLabel>(fingers::onScreen(*bubble.messageLabel2, *point)), bubble.messageLabel2);
        ASSERT_TRUE(fingers::tapAt(fingers::onScreen(*bubble.messageLabel2, *point)));
    }

    std::shared_ptr<MainViewController> root;
};

TEST_F(ByHandRun, AHashtagTappedInAMessageBubbleOpensTheNewsSearchForIt) {
    auto chat = openDialogWith(31);
    ASSERT_TRUE(chat);
    // The message "… #кино" of the demo world, drawn in its bubble.
    std::shared_ptr<ChatViewCell> bubble;
    ASSERT_TRUE(waitFor([&] { return (bubble = drawnBubble(*chat, 102)) != nullptr; }));
    // The finger brings the bubble down, clear of the bar.
    const ui::Point middle = fingers::centreOf(*chat->ChatTable);
    ASSERT_TRUE(fingers::drag({middle.x, middle.y - 80}, {middle.x, middle.y + 40}, 0.8));
    settle(1);
    ASSERT_NO_FATAL_FAILURE(tapTheLinkIn(*bubble));
    ASSERT_TRUE(waitFor([&] { return root->topViewController() != chat; }, 5)) << "the tapped hashtag opened nothing";
    auto search = std::dynamic_pointer_cast<NewsSearchViewController>(root->topViewController());
    ASSERT_TRUE(search);
}

// Messages → a dialog → a long press on a message → "EditMessage": a tap on a message's link
// chooses the message and opens nothing; outgoing bubbles keep clear of the right edge.
TEST_F(ByHandRun, ChoosingMessagesTakesTapsOnLinksAndKeepsBubblesWhole) {
    auto chat = openDialogWith(31);
    ASSERT_TRUE(chat);
    std::shared_ptr<ChatViewCell> bubble;
    ASSERT_TRUE(waitFor([&] { return (bubble = drawnBubble(*chat, 102)) != nullptr; }));
    const ui::Point middle = fingers::centreOf(*chat->ChatTable);
    ASSERT_TRUE(fingers::drag({middle.x, middle.y - 80}, {middle.x, middle.y + 40}, 0.8));
    settle(1);

    const ui::Point press = fingers::centreOf(*bubble->bubbleImage);
    ASSERT_TRUE(ui::screenTouches::down(fingers::kFinger, press));
    settle(0.8);
    ui::screenTouches::up(fingers::kFinger, press);
    settle(0.3);
    auto menuWindow = ui::MenuController::sharedMenuController().window();
    ASSERT_TRUE(menuWindow && ui::MenuController::sharedMenuController().isMenuVisible());
    std::function<std::shared_ptr<ui::Button>(const std::shared_ptr<ui::View>&)> item =
        [&](const std::shared_ptr<ui::View>& v) -> std::shared_ptr<ui::Button> {
        if (auto b = std::dynamic_pointer_cast<ui::Button>(v);
            b && b->titleForState(ui::ControlStateNormal) == core::Strings::localized("EditMessage"))
            return b;
        for (const auto& sub : v->subviews())
            if (auto hit = item(sub)) return hit;
        return nullptr;
    };
    auto choose = item(menuWindow);
    ASSERT_TRUE(choose);
    ASSERT_TRUE(fingers::tap(*choose));
    settle(0.6);
    ASSERT_TRUE(chat->ChatTable->isEditing());

    auto chosen = [&] {
        for (const auto& m : chat->selectedMessages)
            if (m->mid.toInt64() == 102) return true;
        return false;
    };
    ASSERT_TRUE(chosen());  // the pressed message
    for (const bool expected : {false, true}) {
        bubble = drawnBubble(*chat, 102);
        ASSERT_TRUE(bubble);
        const auto point = tour::pointOnALink(*bubble->messageLabel2);
        ASSERT_TRUE(point) << "no link drawn in the bubble";
        ASSERT_TRUE(fingers::tapAt(fingers::onScreen(*bubble->messageLabel2, *point)));
        settle(0.6);
        EXPECT_EQ(root->topViewController(), chat) << "the link opened in selection mode";
        EXPECT_EQ(chosen(), expected);
        EXPECT_EQ(drawnBubble(*chat, 102)->isSelected(), expected);
    }

    const ui::Rect table = chat->ChatTable->convertRectToView(chat->ChatTable->bounds(), nullptr);
    int outgoing = 0;
    for (const auto& cell : chat->ChatTable->visibleCells()) {
        auto c = std::dynamic_pointer_cast<ChatViewCell>(cell);
        if (!c || !c->isOut() || !c->mess()) continue;
        ++outgoing;
        const ui::Rect drawn = c->bubbleImage->convertRectToView(c->bubbleImage->bounds(), nullptr);
        EXPECT_LE(drawn.maxX(), table.maxX() - 2) << "message " << c->mess()->mid.toInt64();
    }
    EXPECT_GT(outgoing, 0);
}

// Profile → Write on your wall → Cancel, upright and sideways: the empty composer goes and the
// page answers again.
TEST_F(ByHandRun, TheWallComposersCancelClosesIt) {
    tapTab(1);
    auto page = std::dynamic_pointer_cast<WallViewController>(root->tabBar()->selectedViewController());
    ASSERT_TRUE(page);
    for (const auto orientation : {core::Orientation::Portrait, core::Orientation::LandscapeLeft}) {
        ui::Application::sharedApplication().rotateToOrientation(orientation);
        settle(0.6);
        auto button = page->writeNewPostButton;
        ASSERT_TRUE(waitFor(
            [&] {
                ui::screenSignature();  // the page's rows are laid out as the window's next frame shows them
                return button && button->window();
            },
            5));
        ASSERT_TRUE(fingers::tap(*button));
        std::shared_ptr<NewWallPostViewController> composer;
        ASSERT_TRUE(waitFor(
            [&] {
                auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presented());
                composer = nav ? std::dynamic_pointer_cast<NewWallPostViewController>(nav->topViewController()) : nullptr;
                return composer != nullptr;
            },
            5));
        settle(0.6);  // it slides up
        ASSERT_TRUE(fingers::tap(*composer->CancelButton));
        EXPECT_TRUE(waitFor([&] { return !presented(); }, 5)) << "Cancel does not close the composer";
        settle(0.6);
    }
}

// Profile → the photo button beside Write on your wall → Cancel: the library goes again.
TEST_F(ByHandRun, TheWallsPhotoPickerCancelClosesIt) {
    tapTab(1);
    auto page = std::dynamic_pointer_cast<WallViewController>(root->tabBar()->selectedViewController());
    ASSERT_TRUE(page);
    auto button = page->writeNewPhotoButtonView;
    ASSERT_TRUE(waitFor(
        [&] {
            ui::screenSignature();
            return button && button->window();
        },
        5));
    ASSERT_TRUE(fingers::tap(*button));
    auto picker = [&] { return std::dynamic_pointer_cast<ui::ImagePickerController>(presented()); };
    ASSERT_TRUE(waitFor([&] { return picker() && picker()->view()->window(); }, 5));
    settle(0.6);  // it slides up
    std::shared_ptr<ui::View> cancel = picker()->view()->subviews().front()->subviews().back();
    ASSERT_TRUE(fingers::tap(*cancel));
    EXPECT_TRUE(waitFor([&] { return !presented(); }, 5)) << "Cancel does not close the library";
}

TEST_F(ByHandRun, ChangePhotoShowsTheLibraryAndSettingsAnswersAfterwards) {
    testsupport::TempDir library;
    ASSERT_TRUE(gfx::Image::blank({40, 40}).writePNG((library.path() / "me.png").string()));
    ui::ImagePickerController::setLibraryFolder(library.str());
    auto settings = SettingsView::init();
    root->pushViewControllerAnimated(settings, false);
    settle(0.6);
    ASSERT_EQ(root->topViewController(), settings);
    auto picker = [&] { return std::dynamic_pointer_cast<ui::ImagePickerController>(presented()); };

    // Cancel first: the library goes and the settings answer again.
    ASSERT_TRUE(fingers::tap(*settings->ChangeAvatarButton));
    ASSERT_TRUE(waitFor([&] { return picker() && picker()->view()->window(); }, 5)) << "Change photo showed nothing";
    settle(0.6);  // it slides up
    std::shared_ptr<ui::View> cancel = picker()->view()->subviews().front()->subviews().back();
    ASSERT_TRUE(fingers::tap(*cancel));
    ASSERT_TRUE(waitFor([&] { return !presented(); }, 5));
    settle(0.6);
    std::shared_ptr<ui::Switch> vibrate;
    for (const auto& v : settings->SettingsTable->cellForRowAtIndexPath({0, 0})->contentView()->subviews())
        if (auto s = std::dynamic_pointer_cast<ui::Switch>(v)) vibrate = s;
    ASSERT_TRUE(vibrate);
    const bool was = vibrate->isOn();
    ASSERT_TRUE(fingers::tap(*vibrate));
    EXPECT_NE(vibrate->isOn(), was) << "a switch of the settings does not answer after the picker";

    // Then a picture: it is uploaded as the member's new photo.
    const auto before = service_->embedded->control("received", {})["last"];
    ASSERT_TRUE(fingers::tap(*settings->ChangeAvatarButton));
    ASSERT_TRUE(waitFor([&] { return picker() && picker()->view()->window(); }, 5));
    settle(0.6);
    std::shared_ptr<ui::TableView> list;
    for (const auto& v : picker()->view()->subviews())
        if (auto t = std::dynamic_pointer_cast<ui::TableView>(v)) list = t;
    ASSERT_TRUE(list);
    list->layoutIfNeeded();
    ASSERT_EQ(list->numberOfRowsInSection(0), 1);
    ASSERT_TRUE(fingers::tap(*list->cellForRowAtIndexPath({0, 0})));
    auto saved = [&] {
        const auto received = service_->embedded->control("received", {{"since", before}});
        for (const auto& call : received["calls"])
            if (core::jsonString(call, "name") == "photos.saveProfilePhoto") return true;
        return false;
    };
    EXPECT_TRUE(waitFor(saved, 10)) << "the picked photo was not saved as the profile photo";
    ASSERT_TRUE(waitFor([&] { return !presented(); }, 5));
    settle(0.6);

    ASSERT_TRUE(fingers::tap(*settings->BackButton));
    EXPECT_TRUE(waitFor([&] { return root->topViewController() != settings; }, 5)) << "Back does not answer";
    ui::ImagePickerController::setLibraryFolder("");
}

// Friends, then Messages turned sideways: the search bar stays where the query can be read and
// cleared while the results show, and Cancel brings the list back.
TEST_F(ByHandRun, SearchBarsStayInSightWhileTypingAndCancelBringsTheListBack) {
    struct Case {
        int tab;
        core::Orientation orientation;
    };
    for (const Case c : {Case{3, core::Orientation::Portrait}, Case{2, core::Orientation::LandscapeLeft}}) {
        SCOPED_TRACE(c.tab);
        ui::Application::sharedApplication().rotateToOrientation(c.orientation);
        settle(0.6);
        tapTab(c.tab);
        auto bar = visible<ui::SearchBar>();
        ASSERT_TRUE(bar);
        ASSERT_TRUE(fingers::tap(*bar->textField()));
        ASSERT_TRUE(bar->textField()->isFirstResponder());
        for (const char* key : {"a", "n", "n"}) ASSERT_TRUE(fingers::type(key));
        settle(1);
        expectBarInSight(*bar, "ann");
        ASSERT_TRUE(fingers::type("\b"));
        settle(1);
        expectBarInSight(*bar, "an");

        ASSERT_TRUE(bar->cancelButton() && !bar->cancelButton()->isHidden());
        ASSERT_TRUE(fingers::tap(*bar->cancelButton()));
        settle(0.6);
        EXPECT_EQ(bar->text(), "");
        EXPECT_FALSE(bar->textField()->isFirstResponder());
        const ui::Size screen = ui::screenSize();
        auto list = under<ui::TableView>({screen.width / 2, screen.height * 0.6});
        ASSERT_TRUE(list);
        EXPECT_TRUE(bar->isDescendantOfView(list.get())) << "the list with the bar is not back";
    }
}

// News, Answers, the phone turned sideways: pulled down past the header and let go, the list
// reloads and closes again, and the header's two lines are centred alike.
TEST_F(ByHandRun, AnAnswersListPulledInLandscapeClosesWhenItsReloadEnds) {
    ui::Application::sharedApplication().rotateToOrientation(core::Orientation::LandscapeLeft);
    settle(0.6);
    tapTab(0);
    auto news = app::newsLists();
    ASSERT_TRUE(news && news->BarViewSegment);
    ASSERT_GT(news->BarViewSegment->segments().size(), 1u);
    ASSERT_TRUE(fingers::tap(*news->BarViewSegment->segments()[1]));
    settle(0.6);
    auto list = news->WallTableFeedback;
    ASSERT_TRUE(list && list->window() && !list->isHidden());
    ASSERT_TRUE(waitFor([&] { return !news->feedbackLoading; }, 10));
    settle(0.6);

    const ui::Point from = fingers::centreOf(*list);
    const auto before = service_->embedded->control("received", {})["last"];
    ASSERT_TRUE(fingers::drag({from.x, from.y - 60}, {from.x, from.y + 100}, 0.6));
    auto reloaded = [&] {
        const auto received = service_->embedded->control("received", {{"since", before}});
        for (const auto& call : received["calls"])
            if (core::jsonString(call, "name") == "notifications.get") return true;
        return false;
    };
    ASSERT_TRUE(waitFor(reloaded, 5)) << "the pull started no reload";
    ASSERT_TRUE(waitFor([&] { return !news->feedbackLoading; }, 10));
    settle(1);
    EXPECT_EQ(list->contentInset().top, 0);
    EXPECT_EQ(list->contentOffset().y, 0) << "the list stayed open";
    auto header = news->refreshViewFeedback;
    ASSERT_TRUE(header);
    EXPECT_DOUBLE_EQ(header->messageLabel->frame().midX(), header->timeLabel->frame().midX());
}

// A member's page, reached from the conversation's avatar, places a call with its call button;
// the built-in world's member answers at once, so the call screen goes on to the call.
TEST_F(ByHandRun, ACallPlacedFromAMembersPageConnects) {
    app::installCallEngine(app::Options{}, service_->embedded.get());
    auto messages = MessagesController::sharedController();
    std::shared_ptr<TamorMessage> dialog;
    ASSERT_TRUE(waitFor([&] {
        for (const auto& d : messages->dialogsArray)
            if (d->uid.toInt64() == 26 && d->chat_id.emptyText()) dialog = d;
        return dialog != nullptr;
    }));
    ChatScreens::shared()->showChatForDialog(dialog);
    settle(0.6);
    auto chat = std::dynamic_pointer_cast<ChatViewController>(root->topViewController());
    ASSERT_TRUE(chat && chat->avatarView);
    ASSERT_TRUE(fingers::tap(*chat->avatarView));
    std::shared_ptr<WallViewController> page;
    ASSERT_TRUE(waitFor([&] { return (page = std::dynamic_pointer_cast<WallViewController>(root->topViewController())) != nullptr; }, 5));
    ASSERT_TRUE(waitFor(
        [&] {
            ui::screenSignature();
            return page->callButtonView && page->callButtonView->window() && !page->callButtonView->isHidden();
        },
        10));
    settle(0.6);
    ASSERT_EQ(under<ui::Button>(fingers::centreOf(*page->callButton)), page->callButton) << "a finger on the call button meets something else";
    ASSERT_TRUE(fingers::tap(*page->callButton));
    std::shared_ptr<CallViewController> call;
    auto screen = [&] {
        for (auto shown : {presented(), page->presentedViewController(), root->presentedViewController()})
            if (auto c = std::dynamic_pointer_cast<CallViewController>(shown)) return c;
        return std::shared_ptr<CallViewController>();
    };
    ASSERT_TRUE(waitFor([&] { return (call = screen()) != nullptr; }, 5)) << "the call button showed no call screen";
    EXPECT_TRUE(waitFor([&] { return call->status() == callstatus::kTalking; }, 15))
        << "the call stayed at status " << call->status() << ": " << call->statusLabel().text();
    ASSERT_TRUE(fingers::tap(call->declineButton()));
    EXPECT_TRUE(waitFor([&] { return screen() == nullptr; }, 5));
}

// A link to another host of the service's domain (a calendar's event) opens in the browser: it is
// no member's or community's page of the site.
TEST_F(ByHandRun, ALinkToAnotherHostOfTheDomainOpensInTheBrowser) {
    auto chat = openDialogWith(24);
    ASSERT_TRUE(chat);
    // "Meeting moved to 3pm, see https://calendar.…", brought clear of the bar by the finger.
    auto bubble = bubbleInSight(*chat, 194);
    ASSERT_TRUE(bubble) << "the message never came into sight";
    ASSERT_NO_FATAL_FAILURE(tapTheLinkIn(*bubble));
    ASSERT_TRUE(waitFor([&] { return root->topViewController() != chat; }, 5)) << "the tapped link opened nothing";
    EXPECT_TRUE(std::dynamic_pointer_cast<BrowserViewController>(root->topViewController()));
}

// A link to the service's own site, written with its public name, opens the page the site
// serves (here the built-in simulator, over plain http), titled by the page.
TEST_F(ByHandRun, ASiteLinkTappedInABubbleOpensThePage) {
    auto chat = openDialogWith(24);
    ASSERT_TRUE(chat);
    // "Look at this article: https://tamor.example/blog/why-sleep-matters".
    auto bubble = bubbleInSight(*chat, 189);
    ASSERT_TRUE(bubble) << "the message never came into sight";
    ASSERT_NO_FATAL_FAILURE(tapTheLinkIn(*bubble));
    auto browser = browserWithItsPage();
    ASSERT_TRUE(browser) << "the tapped site link opened no page";
    EXPECT_EQ(browser->webView->failureText(), "");
    EXPECT_NE(browser->webView->requestUrl().find("/blog/why-sleep-matters"), std::string::npos)
        << browser->webView->requestUrl();
    EXPECT_EQ(browser->webView->pageTitle(), "Why sleep matters");
    EXPECT_EQ(browser->headerTitle(), "Why sleep matters");
}

// Profile → Write on your wall → a site link → Send; the link tapped in the new post opens the
// page the site serves.
TEST_F(ByHandRun, ASiteLinkTappedInAPostOpensThePage) {
    tapTab(1);
    auto page = std::dynamic_pointer_cast<WallViewController>(root->tabBar()->selectedViewController());
    ASSERT_TRUE(page);
    auto button = page->writeNewPostButton;
    ASSERT_TRUE(waitFor(
        [&] {
            ui::screenSignature();
            return button && button->window();
        },
        5));
    ASSERT_TRUE(fingers::tap(*button));
    std::shared_ptr<NewWallPostViewController> composer;
    ASSERT_TRUE(waitFor(
        [&] {
            auto nav = std::dynamic_pointer_cast<ui::NavigationController>(presented());
            composer = nav ? std::dynamic_pointer_cast<NewWallPostViewController>(nav->topViewController()) : nullptr;
            return composer != nullptr;
        },
        5));
    settle(0.6);  // it slides up
    ASSERT_TRUE(fingers::tap(*composer->MessageField));
    ASSERT_TRUE(fingers::type("Menu: https://tamor.example/wiki/menu"));
    ASSERT_TRUE(fingers::tap(*composer->SendButton));
    ASSERT_TRUE(waitFor([&] { return !presented(); }, 10)) << "the post was not sent";

    std::shared_ptr<WallViewCell> post;
    ASSERT_TRUE(waitFor(
        [&] {
            ui::screenSignature();
            for (const auto& cell : page->WallTable->visibleCells())
                if (auto c = std::dynamic_pointer_cast<WallViewCell>(cell);
                    c && c->currentPost() && c->currentPost()->text.toString().find("wiki/menu") != std::string::npos)
                    post = c;
            return post != nullptr;
        },
        10))
        << "the new post is not on the wall";
    settle(0.6);
    auto point = tour::pointOnALink(*post->messageLabel);
    ASSERT_TRUE(point) << "no link drawn in the post";
    ASSERT_TRUE(fingers::tapAt(fingers::onScreen(*post->messageLabel, *point)));
    auto browser = browserWithItsPage();
    ASSERT_TRUE(browser) << "the tapped site link opened no page";
    EXPECT_EQ(browser->webView->failureText(), "");
    EXPECT_EQ(browser->headerTitle(), "Weekly menu");
}

}  // namespace
