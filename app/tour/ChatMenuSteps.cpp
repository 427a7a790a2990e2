// The conversation's message menu and selection mode: a long press on a bubble opens the menu
// over it, and its "EditMessage" item starts the selection with two more messages tapped.
// The conversation is opened as the chat steps open it and left with Back at the end.
#include <algorithm>
#include <memory>

#include "SDK/model/TamorMessage.h"
#include "app/ChatOnStart.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatViewController.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/ScreenTouches.h"
#include "platform/ui/Window.h"

namespace tour {

namespace {

constexpr std::int64_t kPeer = 3;
constexpr int kFinger = 8;

bool openDialog(Driver& d) {
    for (int i = 0; i < 2 && d.waitForView(core::Strings::localized("Back"), 0.1); ++i) {
        d.tap(core::Strings::localized("Back"));
        d.wait(0.4);
    }
    return openConversation(d, kPeer, 0);
}

// The bubbles of the newest day whose middles show, newest first, as screen points there.
std::vector<ui::Point> bubblesOnScreen(ChatViewController& screen) {
    std::vector<ui::Point> points;
    ui::TableView& table = *screen.ChatTable;
    const ui::Rect shown = table.convertRectToView(table.bounds(), nullptr);
    for (int row = 0; row < table.numberOfRowsInSection(chat_index::kFirstDaySection); ++row) {
        auto cell = std::dynamic_pointer_cast<ChatViewCell>(table.cellForRowAtIndexPath({chat_index::kFirstDaySection, row}));
        if (!cell || !cell->bubbleImage) continue;
        const ui::Rect r = cell->bubbleImage->convertRectToView(cell->bubbleImage->bounds(), nullptr);
        const ui::Rect rowRect = cell->convertRectToView(cell->bounds(), nullptr);
        if (r.midY() < shown.y() + 10 || r.midY() > shown.maxY() - 10) continue;
        if (r.midY() < rowRect.y() || r.midY() > rowRect.maxY()) continue;  // a press there reaches another row
        auto window = cell->window();
        const ui::Point origin = window ? window->frame().origin : ui::Point{};
        points.push_back({r.midX() + origin.x, r.midY() + origin.y});
    }
    return points;
}

bool pressBubble(Driver& d, ui::Point p) {
    if (!ui::screenTouches::down(kFinger, p)) return false;
    d.wait(0.8);
    ui::screenTouches::up(kFinger, p);
    d.wait(0.3);
    return ui::MenuController::sharedMenuController().isMenuVisible();
}

bool leave(Driver& d) {
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, false);
    if (d.waitForView(core::Strings::localized("Cancel"), 0.1)) d.tap(core::Strings::localized("Cancel"));
    d.wait(0.4);
    if (d.waitForView(core::Strings::localized("Back"), 0.1)) d.tap(core::Strings::localized("Back"));
    d.wait(0.4);
    return true;
}

}  // namespace

std::vector<Step> chatMenuSteps() {
    Step menu;
    menu.name = "chat-menu";
    menu.play = [](Driver& d) {
        if (!openDialog(d)) return false;
        auto screen = app::lastChatScreen();
        if (!screen) return false;
        auto bubbles = bubblesOnScreen(*screen);
        if (bubbles.size() < 2) return false;
        return pressBubble(d, bubbles[1]);
    };
    menu.reset = [](Driver& d) {
        ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, false);
        d.wait(0.3);
        return true;
    };

    Step select;
    select.name = "chat-select";
    select.play = [](Driver& d) {
        auto screen = app::lastChatScreen();
        if (!screen && !openDialog(d)) return false;
        screen = app::lastChatScreen();
        if (!screen) return false;
        auto bubbles = bubblesOnScreen(*screen);
        if (bubbles.size() < 3) return false;
        if (!pressBubble(d, bubbles[0])) return false;
        if (!d.tap(core::Strings::localized("EditMessage"))) return false;
        d.wait(0.4);
        for (std::size_t i = 1; i < 3; ++i)
            if (!d.tapAt(bubbles[i])) return false;
        d.wait(0.4);
        return screen->selectedMessages.size() == 3;
    };
    select.reset = leave;
    // The turned phone's short history shows too few whole rows to select three: there the step
    // plays in portrait only, and the tablet plays it turned as well.
    Step selectTablet = select;
    select.tablet = false;
    select.landscape = false;
    selectTablet.phone = false;
    return {menu, select, selectTablet};
}

}  // namespace tour
