// Conversations as a member meets them: one opened by tapping its row, the last-seen line of an
// absent peer, the history with its richer attachments, a photo with its caption in the viewer,
// a profile opened from a link in a message, and the history's gestures (a tap putting the
// keyboard away, a pull at the newest end, the keyboard carried down by a finger).
#include <functional>
#include <memory>
#include <optional>

#include "SDK/model/TamorMessage.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatInput.h"
#include "chat/ChatViewCell.h"
#include "chat/ChatViewController.h"
#include "media/ImageViewer.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "views/ImageViewMy.h"
#include "views/SongView.h"
#include "views/UIFastLabel.h"
#include "walls/WallViewController.h"

namespace tour {

namespace {

// Dialogs of the demo world.
constexpr std::int64_t kMosaicPeer = 32;  // a message with four photos, links and a mention
constexpr std::int64_t kAbsentPeer = 13;  // offline, with a place among her messages
constexpr std::int64_t kRichPeer = 26;    // graffiti, note, poll, page, place, a captioned photo, a link
constexpr std::int64_t kCaptionedPhotoMid = 905;
constexpr std::int64_t kProfileLinkMid = 906;
constexpr std::int64_t kAudioMid = 397;  // a track sent on its own, with neither text nor picture

std::shared_ptr<ChatViewController> chatInFront() { return std::dynamic_pointer_cast<ChatViewController>(frontScreen()); }

// The conversation with `peer` in front: left as it is when it already is, else opened afresh
// from its row.
std::shared_ptr<ChatViewController> openDialog(Driver& d, std::int64_t peer, bool afresh) {
    auto chat = chatInFront();
    if (afresh || !chat || !chat->currentChat_ || chat->currentChat_->uid.toInt64() != peer ||
        !chat->currentChat_->chat_id.emptyText()) {
        backToMain(d, 3);
        if (!openConversation(d, peer, 0)) return nullptr;
        chat = chatInFront();
    }
    return chat;
}

// Window points of a view's rectangle, as a finger sees them.
ui::Rect onScreen(const ui::View& view, const ui::Rect& r) {
    const ui::Rect w = view.convertRectToView(r, nullptr);
    const ui::Point origin = view.window() ? view.window()->frame().origin : ui::Point{};
    return {w.x() + origin.x, w.y() + origin.y, w.width(), w.height()};
}

// The part of the history no bar covers, in window points.
ui::Rect historyInSight(ChatViewController& chat) {
    ui::Rect shown = onScreen(*chat.ChatTable, chat.ChatTable->bounds());
    if (chat.DownView && chat.DownView->window()) {
        const ui::Rect bar = onScreen(*chat.DownView, chat.DownView->bounds());
        if (bar.y() < shown.maxY()) shown = {shown.x(), shown.y(), shown.width(), bar.y() - shown.y()};
    }
    return shown;
}

std::shared_ptr<ChatViewCell> bubbleOf(ChatViewController& chat, std::int64_t mid) {
    chat.ChatTable->layoutIfNeeded();
    for (const auto& cell : chat.ChatTable->visibleCells())
        if (auto c = std::dynamic_pointer_cast<ChatViewCell>(cell); c && c->mess() && c->mess()->mid.toInt64() == mid)
            return c;
    return nullptr;
}

bool wholeInSight(ChatViewController& chat, const ui::View& view) {
    const ui::Rect r = onScreen(view, view.bounds());
    const ui::Rect shown = historyInSight(chat);
    return r.y() >= shown.y() && r.maxY() <= shown.maxY();
}

// Drags the history, as a finger does, until the message's `part` of its bubble shows whole:
// down (older messages following the finger) while it is above the bar's edge or not drawn,
// up while it lies under the bar; null when it never shows.
std::shared_ptr<ChatViewCell> bringIntoSight(Driver& d, ChatViewController& chat, std::int64_t mid,
                                             const std::function<const ui::View*(const ChatViewCell&)>& part) {
    for (int drags = 0; drags < 6; ++drags) {
        auto cell = bubbleOf(chat, mid);
        const ui::View* shown = cell ? part(*cell) : nullptr;
        if (shown && wholeInSight(chat, *shown)) return cell;
        const ui::Rect history = historyInSight(chat);
        const bool below = shown && onScreen(*shown, shown->bounds()).maxY() > history.maxY();
        const double x = history.maxX() - 12, top = history.y() + history.height() * 0.3,
                     bottom = history.y() + history.height() * 0.6;
        if (!(below ? dragAndRest(d, {x, bottom}, {x, top}, 0.5) : dragAndRest(d, {x, top}, {x, bottom}, 0.5)))
            return nullptr;
        d.wait(0.3);
    }
    return nullptr;
}

// The window's point of the message field's middle.
std::optional<ui::Point> fieldPoint(ChatViewController& chat) {
    if (!chat.MessageField || !chat.MessageField->window()) return std::nullopt;
    const ui::Rect r = onScreen(*chat.MessageField, chat.MessageField->bounds());
    return ui::Point{r.midX(), r.midY()};
}

bool keyboardUp(const ChatViewController& chat) {
    return chat.MessageField && chat.MessageField->textView()->isFirstResponder();
}

Step tapRow() {
    Step step;
    step.name = "chat-tap-row";
    step.play = [](Driver& d) { return openDialog(d, kMosaicPeer, true) != nullptr; };
    return step;
}

Step lastSeen() {
    Step step;
    step.name = "last-seen";
    step.play = [](Driver& d) {
        auto chat = openDialog(d, kAbsentPeer, true);
        if (!chat) return false;
        return d.waitUntil("the last-seen line", [chat] {
            return chat->ChatTable->numberOfRowsInSection(chat_index::kLastSeenSection) == 1;
        }, 5);
    };
    return step;
}

Step richAttachments() {
    Step step;
    step.name = "attachments-rich";
    step.play = [](Driver& d) {
        auto chat = openDialog(d, kRichPeer, true);
        if (!chat) return false;
        // The older messages, the graffiti, note, poll and page, come down above the place.
        const ui::Rect shown = historyInSight(*chat);
        if (!dragAndRest(d, {shown.midX(), shown.y() + shown.height() * 0.25}, {shown.midX(), shown.y() + shown.height() * 0.7}, 0.6))
            return false;
        d.wait(2.0);  // the graffiti and the map arrive
        return true;
    };
    return step;
}

// A track in a bubble: play button, artist, title and duration, and "+" for a track of
// another member.
Step audioAttachment() {
    Step step;
    step.name = "attachment-audio";
    step.play = [](Driver& d) {
        // A dialog the tour reads anyway, so that no later picture loses an unread mark.
        auto chat = openDialog(d, kAbsentPeer, true);
        if (!chat) return false;
        auto row = [](const ChatViewCell& c) -> const ui::View* {
            for (const auto& v : c.attachView->subviews())
                if (dynamic_cast<const SongView*>(v.get()) && !v->isHidden()) return v.get();
            return nullptr;
        };
        if (!bringIntoSight(d, *chat, kAudioMid, row)) return false;
        d.wait(0.5);
        return true;
    };
    return step;
}

Step photoCaption() {
    Step step;
    step.name = "photo-caption";
    step.play = [](Driver& d) {
        auto chat = openDialog(d, kRichPeer, true);
        if (!chat) return false;
        // The photo's picture itself: the attachment area around it may be wider.
        auto picture = [](const ChatViewCell& c) -> const ui::View* {
            for (const auto& v : c.attachView->subviews())
                if (dynamic_cast<const ImageViewMy*>(v.get()) && !v->isHidden()) return v.get();
            return nullptr;
        };
        auto cell = bringIntoSight(d, *chat, kCaptionedPhotoMid, picture);
        if (!cell || !tapView(d, picture(*cell))) return false;
        // Presented over the root on the tablet, pushed over the chat on the phone.
        auto viewer = [] {
            auto front = frontScreen();
            if (auto pushed = std::dynamic_pointer_cast<ImageViewer>(front)) return pushed;
            auto shown = presentedScreen();
            if (!shown) shown = front ? front->presentedViewController() : nullptr;
            return std::dynamic_pointer_cast<ImageViewer>(shown);
        };
        if (!d.waitUntil("the photo viewer", [&] { return viewer() != nullptr; }, 5)) return false;
        d.wait(2.5);  // the photo and its likes arrive
        return true;
    };
    step.reset = [](Driver& d) {
        if (!d.tap(core::Strings::localized("Close")) && !d.tap(core::Strings::localized("Back"))) return false;
        d.wait(0.6);
        return true;
    };
    return step;
}

Step linkTap() {
    Step step;
    step.name = "link-tap";
    step.play = [](Driver& d) {
        auto chat = openDialog(d, kRichPeer, true);
        if (!chat) return false;
        auto cell = bringIntoSight(d, *chat, kProfileLinkMid, [](const ChatViewCell& c) { return c.messageLabel2.get(); });
        if (!cell) return false;
        auto point = pointOnALink(*cell->messageLabel2);
        if (!point) return false;
        // The label's point through every transform above it (the history's table is turned).
        const ui::Rect at = onScreen(*cell->messageLabel2, {point->x, point->y, 0, 0});
        if (!d.tapAt({at.x(), at.y()})) return false;
        auto page = [] { return std::dynamic_pointer_cast<WallViewController>(frontScreen()) != nullptr; };
        if (!d.waitUntil("the member's page", page, 10)) return false;
        return waitForWallPage(d);
    };
    step.reset = [](Driver& d) {
        backToMain(d, 3);
        return true;
    };
    return step;
}

// A point of the history beside the newest message, which comes from the peer and so stands
// on the left: a finger there meets the history itself, no bubble, link or picture.
ui::Point besideTheNewest(ChatViewController& chat) {
    const ui::Rect shown = historyInSight(chat);
    double y = shown.y() + shown.height() * 0.4;
    if (auto cell = bubbleOf(chat, kProfileLinkMid)) {
        const ui::Rect row = onScreen(*cell, cell->bounds());
        if (row.midY() > shown.y() && row.midY() < shown.maxY()) y = row.midY();
    }
    return {shown.maxX() - 12, y};
}

Step gestures() {
    Step step;
    step.name = "chat-gestures";
    step.play = [](Driver& d) {
        auto chat = openDialog(d, kRichPeer, true);
        if (!chat) return false;
        auto field = fieldPoint(*chat);
        if (!field || !d.tapAt(*field)) return false;
        if (!d.waitUntil("the keyboard", [chat] { return keyboardUp(*chat); }, 3)) return false;
        d.wait(0.4);
        // A tap on the history puts the keyboard away.
        if (!d.tapAt(besideTheNewest(*chat))) return false;
        if (!d.waitUntil("the keyboard away", [chat] { return !keyboardUp(*chat); }, 3)) return false;
        d.wait(0.4);
        // A pull at the newest end, past the refresh distance, reloads the newest page.
        const ui::Point low = besideTheNewest(*chat);
        if (!d.swipe(low, {low.x, low.y - 3 * ChatViewController::kRefreshPull}, 0.6)) return false;
        d.waitForNotification(kDialogHistoryDidFinishLoadingWithStatus, 5);
        d.wait(0.6);
        // The keyboard again, then a finger carrying it down from the bar's edge: the picture
        // shows the bar and the keyboard halfway down under the finger, the history in the
        // room they left.
        field = fieldPoint(*chat);
        if (!field || !d.tapAt(*field)) return false;
        if (!d.waitUntil("the keyboard", [chat] { return keyboardUp(*chat); }, 3)) return false;
        d.wait(0.5);
        const ui::Rect above = historyInSight(*chat);
        const double x = above.maxX() - 12;
        const double keyboard = ui::Keyboard::shared().frame().height();
        if (!d.hold({x, above.maxY() - 6}, {x, above.maxY() + keyboard * 0.5}, 0.6)) return false;
        return d.waitUntil("the keyboard carried", [] { return ui::Keyboard::shared().interactiveOffset() > 0; }, 1);
    };
    step.reset = [](Driver& d) {
        d.release();
        d.wait(0.6);
        if (auto chat = chatInFront(); chat && keyboardUp(*chat)) {
            d.tapAt(besideTheNewest(*chat));
            d.wait(0.5);
        }
        backToMain(d, 3);
        return true;
    };
    return step;
}

}  // namespace

std::vector<Step> conversationSteps() {
    // The absent peer's dialog lies far down the list, so it comes last: the list stays where
    // it was scrolled to.
    return {tapRow(), richAttachments(), audioAttachment(), photoCaption(), linkTap(), gestures(), lastSeen()};
}

}  // namespace tour
