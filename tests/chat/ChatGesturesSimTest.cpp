// Fingers on the conversation screen, against the simulator: the message menu opened by a
// long press, copying, the selection mode and forwarding, the keyboard carried by a drag, the
// taps that put the keyboard and the panel away, and pulling the newest page.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "SDK/model/TamorMessage.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatPickers.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/RunLoop.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Pasteboard.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/Window.h"
#include "tests/messaging/EngineSimSupport.h"
#include "tests/support/TestSupport.h"
#include "views/PullToRefreshView.h"

namespace {

using core::Json;

constexpr std::int64_t kLongDialogPeer = 3;  // 26 messages with the demo member

// The forward-to picker as the conversation reaches it: it records what it was given.
class RecordingPickers : public ChatPickers {
public:
    std::vector<std::shared_ptr<TamorMessage>> forwarded;
    int opened = 0;
    ui::ViewControllerPtr forwardPickerScreen(const std::vector<std::shared_ptr<TamorMessage>>& messages) override {
        ++opened;
        forwarded = messages;
        return std::make_shared<ui::ViewController>();
    }
};

class ChatGestures : public enginetest::SimulatorSuite {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open((settings.path() / "settings.json").string()));
        ui::Application::sharedApplication().resetForTesting();
        enginetest::signInDemoMember(*sim_);
        if (HasFatalFailure()) return;
        sim_->control("clear");
        ChatPickers::setShared(pickers);
        window = std::make_shared<ui::Window>(ui::Rect{0, 0, 320, 480});
        window->makeKeyAndVisible();
        auto dialog = std::make_shared<TamorMessage>();
        dialog->uid = kLongDialogPeer;
        screen = ChatViewController::initWithChat(dialog);
        screen->view()->setFrame({0, 0, 320, 416});
        window->addSubview(screen->view());
        screen->viewWillAppear(false);
        ASSERT_TRUE(loop().runUntil([&] { return screen->loadedMessages.size() == 26 && !screen->loading; }, 10));
        settle();
    }
    void TearDown() override {
        if (screen) {
            screen->MessageField->setText("");
            screen->forceClose();
        }
        screen.reset();
        ChatPickers::setShared(nullptr);
        MessagesController::sharedController()->cleanUp();
        ui::Application::sharedApplication().resetForTesting();
        enginetest::forgetSession(*sim_);
    }

    static core::RunLoop& loop() { return core::RunLoop::main(); }
    static void pump(double seconds) {
        loop().runUntil([] { return false; }, seconds);
    }
    void settle() {
        window->layoutIfNeeded();
        pump(0.35);  // animations end
        window->layoutIfNeeded();
    }

    // The k-th text bubble from the bottom of the screen, counting only bubbles wholly in view.
    // Rows are not addressed by index: the demo dialog is dated back from now, so how its
    // messages fall into day sections depends on the hour the test runs; and a picture's row is
    // taller than its bubble, so presses go to text messages.
    std::shared_ptr<ChatViewCell> bubble(int k) {
        auto rows = screen->ChatTable->indexPathsForVisibleRows();
        std::sort(rows.begin(), rows.end());  // the turned table: newest first
        const ui::Rect table = onScreen(*screen->ChatTable);
        for (const auto& ip : rows) {
            auto cell = std::dynamic_pointer_cast<ChatViewCell>(screen->ChatTable->cellForRowAtIndexPath(ip));
            if (!cell || !cell->mess() || !cell->bubbleImage) continue;
            const auto& m = *cell->mess();
            if (m.body.empty() || (m.attachments && !m.attachments->empty()) ||
                (m.fwd_messages && !m.fwd_messages->empty()))
                continue;
            const ui::Rect r = onScreen(*cell->bubbleImage);
            if (r.y() < table.y() || r.maxY() > table.maxY()) continue;
            if (k-- == 0) return cell;
        }
        return nullptr;
    }
    static ui::Rect onScreen(const ui::View& v) { return v.convertRectToView(v.bounds(), nullptr); }
    static ui::Point centre(const ui::View& v) {
        const ui::Rect r = onScreen(v);
        return {r.midX(), r.midY()};
    }

    // Holds a finger on the point until the press is long enough, then lifts it.
    void longPress(ui::Point p) {
        window->touchDown(1, p);
        pump(0.7);
        window->touchUp(1, p);
        pump(0.05);
    }
    void tapAt(ui::Point p) {
        window->touchDown(2, p);
        window->touchUp(2, p);
        pump(0.05);
    }
    // One finger from `from` through the points, a little apart in time.
    void dragDown(ui::Point from, std::initializer_list<double> ys) {
        window->touchDown(3, from);
        for (double y : ys) {
            pump(0.02);
            window->touchMove(3, {from.x, y});
        }
    }
    void lift(double y) {
        window->touchUp(3, {160, y});
        pump(0.05);
    }

    // The menu's item with this title, tapped where it shows, through the screen's fingers.
    static bool tapMenuItem(const std::string& title) {
        auto menuWindow = ui::MenuController::sharedMenuController().window();
        if (!menuWindow) return false;
        std::function<ui::View*(ui::View&)> find = [&](ui::View& v) -> ui::View* {
            if (auto* b = dynamic_cast<ui::Button*>(&v); b && b->titleForState(ui::ControlStateNormal) == title) return b;
            for (auto& s : v.subviews())
                if (auto* hit = find(*s)) return hit;
            return nullptr;
        };
        ui::View* item = find(*menuWindow);
        if (!item) return false;
        const ui::Point p = centre(*item);
        return ui::screenTouches::tap(4, {p.x + menuWindow->frame().x(), p.y + menuWindow->frame().y()});
    }

    static std::size_t newestPageCalls() {
        std::size_t n = 0;
        const Json received = sim_->control("received");
        for (const Json& call : received["calls"]) {
            const std::string text = call.dump();
            if (call.value("name", "") == "execute" && text.find("getHistory") != std::string::npos &&
                text.find("start_mid") == std::string::npos && text.find("offset") == std::string::npos)
                ++n;
        }
        return n;
    }

    testsupport::TempDir settings;
    std::shared_ptr<RecordingPickers> pickers = std::make_shared<RecordingPickers>();
    std::shared_ptr<ui::Window> window;
    std::shared_ptr<ChatViewController> screen;
};

}  // namespace

TEST_F(ChatGestures, ALongPressOpensTheMenuOverTheBubbleAndCopyPutsItsTextOnThePasteboard) {
    auto cell = bubble(0);
    ASSERT_TRUE(cell && cell->mess());
    longPress(centre(*cell->bubbleImage));

    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    ASSERT_EQ(menu.menuItems().size(), 2u);
    EXPECT_EQ(menu.menuItems()[0].title, core::Strings::localized("Copy"));
    EXPECT_EQ(menu.menuItems()[1].title, core::Strings::localized("EditMessage"));
    // The target is the bubble's column over the cell's rows as they stand on the turned table.
    const ui::Rect bubbleRect = onScreen(*cell->bubbleImage), cellRect = onScreen(*cell);
    EXPECT_NEAR(menu.menuFrameTarget().x(), bubbleRect.x(), 0.01);
    EXPECT_NEAR(menu.menuFrameTarget().width(), bubbleRect.width(), 0.01);
    EXPECT_NEAR(menu.menuFrameTarget().y(), cellRect.y(), 0.01);
    EXPECT_TRUE(cell->selectedMy());
    EXPECT_EQ(screen->selectedMessage, cell->mess());
    // Only the menu's two actions are offered.
    for (const char* action : {"paste", "selectAll", "cut"}) EXPECT_FALSE(screen->canPerformActionWithSender(action));
    EXPECT_TRUE(screen->canPerformActionWithSender("copyMessage"));

    ASSERT_TRUE(tapMenuItem(core::Strings::localized("Copy")));
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), cell->mess()->body.toString());
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(screen->selectedIndexPath);
    EXPECT_FALSE(cell->selectedMy());
    EXPECT_FALSE(screen->canPerformActionWithSender("copyMessage"));
}

TEST_F(ChatGestures, TheMenuMovesWithASecondPressAndClosesOnAScrollOrATapElsewhere) {
    // The menu stands over its bubble: the second press is on a bubble under the first.
    auto first = bubble(1), second = bubble(0);
    ASSERT_TRUE(first && second && second->mess());
    longPress(centre(*first->bubbleImage));
    longPress(centre(*second->bubbleImage));
    auto& menu = ui::MenuController::sharedMenuController();
    ASSERT_TRUE(menu.isMenuVisible());
    EXPECT_FALSE(first->selectedMy());
    EXPECT_TRUE(second->selectedMy());
    EXPECT_EQ(screen->selectedMessage, second->mess());

    // A message without text copies nothing.
    ui::Pasteboard::generalPasteboard().setString("kept");
    ASSERT_TRUE(screen->selectedMessage);
    screen->selectedMessage->body = TamorValue();
    EXPECT_TRUE(menu.performItemAtIndex(0));
    EXPECT_EQ(ui::Pasteboard::generalPasteboard().string(), "kept");

    longPress(centre(*first->bubbleImage));
    ASSERT_TRUE(menu.isMenuVisible());
    screen->ChatTable->setContentOffset({0, 30});
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(first->selectedMy());
    EXPECT_FALSE(screen->selectedIndexPath);

    screen->ChatTable->setContentOffset({0, 0});
    settle();
    longPress(centre(*bubble(0)->bubbleImage));
    ASSERT_TRUE(menu.isMenuVisible());
    tapAt({160, 20});
    EXPECT_FALSE(menu.isMenuVisible());
    EXPECT_FALSE(screen->selectedMessage);
}

TEST_F(ChatGestures, SelectingThreeMessagesAndForwardingThemHandsThemToThePicker) {
    auto a = bubble(0), b = bubble(1), c = bubble(2);
    ASSERT_TRUE(a && b && c && c->mess());
    const auto ma = a->mess(), mb = b->mess(), mc = c->mess();
    longPress(centre(*b->bubbleImage));
    ASSERT_TRUE(ui::MenuController::sharedMenuController().isMenuVisible());
    ASSERT_TRUE(tapMenuItem(core::Strings::localized("EditMessage")));
    settle();

    // The selection bar in place of the composer, the pressed message already selected.
    EXPECT_TRUE(screen->ChatTable->isEditing());
    EXPECT_EQ(screen->EditButtonsView->alpha(), 1);
    EXPECT_EQ(screen->SendButton->alpha(), 0);
    EXPECT_EQ(screen->ClippingView->alpha(), 0);
    EXPECT_EQ(screen->selectedMessages, (std::vector<std::shared_ptr<TamorMessage>>{mb}));
    EXPECT_EQ(screen->ChatTable->indexPathsForSelectedRows(), (std::vector<ui::IndexPath>{*screen->ChatTable->indexPathForCell(b.get())}));
    EXPECT_TRUE(screen->ForwardEditButton->isEnabled());
    EXPECT_TRUE(screen->DeleteEditButton->isEnabled());
    const std::string forwardOne = screen->ForwardEditButton->titleForState(ui::ControlStateNormal).value_or("");
    EXPECT_NE(forwardOne.find('1'), std::string::npos) << forwardOne;
    EXPECT_FALSE(screen->selectedIndexPath);
    EXPECT_FALSE(bubble(1)->selectedMy());

    // A long press now opens nothing; taps select.
    longPress(centre(*bubble(2)->bubbleImage));
    EXPECT_FALSE(ui::MenuController::sharedMenuController().isMenuVisible());
    EXPECT_EQ(screen->selectedMessages.size(), 1u);
    tapAt(centre(*bubble(0)->bubbleImage));
    tapAt(centre(*bubble(2)->bubbleImage));
    ASSERT_EQ(screen->selectedMessages.size(), 3u);
    EXPECT_EQ(screen->selectedMessages, (std::vector<std::shared_ptr<TamorMessage>>{mb, ma, mc}));
    const std::string forwardThree = screen->ForwardEditButton->titleForState(ui::ControlStateNormal).value_or("");
    EXPECT_NE(forwardThree.find('3'), std::string::npos) << forwardThree;

    const auto chosen = screen->selectedMessages;
    tapAt(centre(*screen->ForwardEditButton));
    EXPECT_EQ(pickers->opened, 1);
    EXPECT_EQ(pickers->forwarded, chosen);
    settle();
    EXPECT_FALSE(screen->ChatTable->isEditing());
    EXPECT_TRUE(screen->selectedMessages.empty());
    EXPECT_EQ(screen->EditButtonsView->alpha(), 0);
    EXPECT_EQ(screen->SendButton->alpha(), 1);
}

TEST_F(ChatGestures, TheKeyboardFollowsADragAndHidesOnlyWhenLetGoAwayFromItsPlace) {
    screen->MessageField->textView()->becomeFirstResponder();
    settle();
    ASSERT_TRUE(screen->isFieldEditing);
    auto keys = ui::Keyboard::shared().keyboardView();
    ASSERT_TRUE(keys);
    ASSERT_EQ(keys->frame().height(), 216);
    // Phone in portrait, 460 of application frame: the bar rests at 150, the threshold is 159.
    ASSERT_EQ(screen->DownView->frame().y(), 150);

    // Above the threshold the history scrolls; past it, it stays put while the bar goes down.
    dragDown({160, 60}, {75, 100, 140});
    EXPECT_EQ(keys->frame().y(), 0);
    const double held = screen->ChatTable->contentOffset().y;
    EXPECT_GT(held, 0);
    window->touchMove(3, {160, 200});
    window->touchMove(3, {160, 259});
    EXPECT_EQ(keys->frame().y(), 100);
    EXPECT_EQ(screen->DownView->frame().y(), 250);
    EXPECT_NEAR(screen->ChatTable->frame().height(), 250, 0.01);
    EXPECT_NEAR(screen->ChatTable->contentOffset().y, held, 0.01);
    // Back above the threshold: both return; let go there, the keyboard stays.
    window->touchMove(3, {160, 120});
    EXPECT_EQ(keys->frame().y(), 0);
    EXPECT_EQ(screen->DownView->frame().y(), 150);
    lift(120);
    EXPECT_TRUE(ui::Keyboard::shared().isVisible());
    EXPECT_TRUE(screen->isFieldEditing);

    dragDown({160, 60}, {75, 120, 200, 300});
    EXPECT_EQ(keys->frame().y(), 141);
    lift(300);
    EXPECT_FALSE(ui::Keyboard::shared().isVisible());
    EXPECT_FALSE(screen->isFieldEditing);
    settle();
    EXPECT_EQ(screen->DownView->frame().y(), 366);
}

TEST_F(ChatGestures, TapsPutTheKeyboardAwayThenThePanel) {
    screen->MessageField->textView()->becomeFirstResponder();
    settle();
    screen->isAttachMenuShowed = true;
    const ui::Point history{160, 60};
    tapAt(history);
    settle();
    EXPECT_FALSE(screen->isFieldEditing);
    EXPECT_TRUE(screen->isAttachMenuShowed) << "the first tap only hides the keyboard";

    // While the panel's animation runs, taps are ignored; then one closes it in 0.25 s.
    screen->animationInProgress = true;
    tapAt(history);
    EXPECT_TRUE(screen->isAttachMenuShowed);
    screen->animationInProgress = false;
    screen->sending = true;
    tapAt(history);
    EXPECT_TRUE(screen->isAttachMenuShowed);
    screen->sending = false;
    tapAt(history);
    EXPECT_FALSE(screen->isAttachMenuShowed);
    EXPECT_TRUE(screen->animationInProgress);
    pump(0.3);
    EXPECT_FALSE(screen->animationInProgress);
    EXPECT_EQ(screen->AttachView->frame().y(), 460 - 44 - 5);
}

TEST_F(ChatGestures, PullingTheNewestEndPastFiftyPointsReloadsTheNewestPageOnce) {
    auto& header = *screen->pullToRefreshView;
    const std::size_t before = newestPageCalls();
    // The table is turned: its newest end is pulled by dragging the finger up.
    dragDown({160, 300}, {290, 270, 250});
    EXPECT_EQ(header.currentStatus(), PullToRefreshView::StatusPull) << screen->ChatTable->contentOffset().y;
    // Past 50 points (half the finger's travel beyond the edge) the header offers the reload.
    window->touchMove(3, {160, 180});
    ASSERT_LT(screen->ChatTable->contentOffset().y, -ChatViewController::kRefreshPull);
    EXPECT_EQ(header.currentStatus(), PullToRefreshView::StatusRelease);
    pump(0.2);
    // Checked before the run loop turns again: the simulator on loopback may answer at once.
    window->touchUp(3, {160, 180});
    EXPECT_EQ(header.currentStatus(), PullToRefreshView::StatusLoading);
    EXPECT_EQ(screen->ChatTable->contentInset().top, PullToRefreshView::kLoadingInset);
    EXPECT_TRUE(screen->loading);

    ASSERT_TRUE(loop().runUntil([&] { return !screen->loading; }, 10));
    pump(0.3);
    EXPECT_EQ(newestPageCalls(), before + 1);
    EXPECT_EQ(header.currentStatus(), PullToRefreshView::StatusPull);
    EXPECT_EQ(screen->ChatTable->contentInset().top, 0);
    EXPECT_EQ(screen->ChatTable->contentOffset().y, 0) << "the list closes after the reload";
    EXPECT_GT(screen->dialogHistoryUpdateTime, 0);

    // Pulled short of the mark, a release starts nothing.
    dragDown({160, 300}, {290, 270, 240});
    ASSERT_GE(screen->ChatTable->contentOffset().y, -ChatViewController::kRefreshPull);
    pump(0.2);
    lift(240);
    EXPECT_EQ(header.currentStatus(), PullToRefreshView::StatusPull);
    pump(0.3);
    EXPECT_EQ(newestPageCalls(), before + 1);
}

// The newest message stands whole above the bar, with the keyboard down and up: the history
// ends where the bar begins.
TEST_F(ChatGestures, TheNewestMessageStandsWholeAboveTheBarWithTheKeyboardDownAndUp) {
    auto newest = [&] {
        std::shared_ptr<ChatViewCell> found;
        for (const auto& cell : screen->ChatTable->visibleCells())
            if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->bubbleImage)
                if (!found || c->mess()->mid.toInt64() > found->mess()->mid.toInt64()) found = c;
        return found;
    };
    for (bool keyboard : {false, true}) {
        if (keyboard) tapAt(centre(*screen->MessageField));
        settle();
        ASSERT_EQ(screen->isFieldEditing, keyboard);
        screen->ChatTable->layoutIfNeeded();
        auto cell = newest();
        ASSERT_TRUE(cell);
        const ui::Rect bubble = onScreen(*cell->bubbleImage);
        const ui::Rect bar = onScreen(*screen->DownView);
        EXPECT_LE(bubble.maxY(), bar.y()) << (keyboard ? "with" : "without") << " the keyboard";
        EXPECT_GT(bubble.y(), onScreen(*screen->ChatTable).y());
    }
}
