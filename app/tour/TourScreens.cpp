#include "app/tour/TourScreens.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatViewController.h"
#include "chat/MessagesView.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationBar.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/Window.h"
#include "shell/AppDelegate.h"
#include "shell/ContainerViewController.h"
#include "shell/MainViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/iPadMainViewController.h"
#include "shell/iPadMenuViewController.h"
#include "storage/APIStorage.h"
#include "views/UIFastLabel.h"
#include "views/UISegmentedControlMy.h"
#include "walls/BackUITableView.h"
#include "walls/WallViewController.h"

namespace tour {

bool isTablet(const Driver& d) { return d.idiom() == core::Idiom::Tablet; }

ui::ViewControllerPtr frontScreen() {
    if (auto tablet = iPadMainViewController::Instance()) {
        const auto& stack = tablet->panestackViewController()->viewControllersStack();
        return stack.empty() ? nullptr : stack.back();
    }
    auto phone = MainViewController::Instance();
    return phone ? phone->topViewController() : nullptr;
}

void backToMain(Driver& d, int most) {
    if (auto tablet = iPadMainViewController::Instance()) {
        auto panes = tablet->panestackViewController();
        if (panes->viewControllersStack().size() <= 1) return;
        // The menu's chosen row again: its screen starts the stack anew, every pane beside it goes.
        auto& table = *tablet->menuViewController()->table();
        const auto chosen = table.indexPathForSelectedRow();
        if (!chosen) return;
        const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath(*chosen), nullptr);
        d.tapAt({row.x() + 30, row.midY()});
        d.wait(0.5);
        return;
    }
    const std::string back = core::Strings::localized("Back");
    // Each Back waits for the screen to slide away, so the next one finds the Back below it.
    for (int i = 0; i < most && d.waitForView(back, 0.1); ++i) {
        if (!d.tap(back)) break;
        d.wait(0.6);
    }
}

ui::ViewControllerPtr mainScreen(ShellNeighbours::Tab tab) {
    using Tab = ShellNeighbours::Tab;
    if (auto tablet = iPadMainViewController::Instance()) {
        const auto& menu = tablet->menuViewController();
        switch (tab) {
            case Tab::News: return menu->newsView();
            case Tab::Wall: return menu->wallView();
            case Tab::Messages: return menu->messagesView();
            case Tab::Media: return menu->mediaView();
            case Tab::Contacts: return menu->contactsView();
            case Tab::Groups: return menu->groupsView();
        }
        return nullptr;
    }
    auto phone = MainViewController::Instance();
    if (!phone) return nullptr;
    switch (tab) {
        case Tab::News: return phone->newsView();
        case Tab::Wall: return phone->wallView();
        case Tab::Messages: return phone->messagesView();
        case Tab::Media: return phone->mediaView();
        case Tab::Contacts: return phone->contactsView();
        case Tab::Groups: return nullptr;
    }
    return nullptr;
}

bool chooseMenuRow(Driver& d, const char* titleKey) {
    auto tablet = iPadMainViewController::Instance();
    if (!tablet) return false;
    // The row by its place in the menu: a pane may show the same title (a segment, a header).
    const auto& rows = iPadMenuViewController::rows();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::string_view(rows[i].titleKey) != titleKey) continue;
        auto& table = *tablet->menuViewController()->table();
        const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath({0, static_cast<int>(i)}), nullptr);
        // Left of x 64, where a pane slid over the menu never reaches.
        if (!d.tapAt({row.x() + 30, row.midY()})) return false;
        d.wait(0.5);
        return true;
    }
    return false;
}

bool showMainTab(Driver& d, const char* titleKey) {
    if (isTablet(d)) return chooseMenuRow(d, titleKey);
    return d.tap(core::Strings::localized(titleKey));
}

namespace {

// Whether a finger at the screen point meets `view` or a view inside it (nothing lies over it:
// a bar, another window).
bool fingerMeets(gfx::Point p, const ui::View& view) {
    ui::screenSignature();  // laid out as the next picture shows it
    auto windows = ui::Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        auto hit = (*it)->hitTest({p.x - (*it)->frame().x(), p.y - (*it)->frame().y()}, nullptr);
        if (!hit) continue;
        for (auto v = hit; v; v = v->superview())
            if (v.get() == &view) return true;
        return false;
    }
    return false;
}

}  // namespace

bool openConversation(Driver& d, std::int64_t uid, std::int64_t chatId) {
    auto engine = MessagesController::sharedController();
    if (engine->dialogsArray.empty() && !d.waitForNotification(kDialogsDidFinishLoadingWithStatus, 15)) return false;
    if (!showMainTab(d, "Messages Caption")) return false;
    d.wait(0.5);
    auto list = std::dynamic_pointer_cast<MessagesView>(mainScreen(ShellNeighbours::Tab::Messages));
    if (!list || !list->MessagesTable) return false;
    auto& table = *list->MessagesTable;
    // The dialog's row, by its place in the list, brought into sight by drags of the list as a
    // finger brings it; each drag rests before it lets go, so the list stops where it was left.
    for (int drags = 0;; ++drags) {
        int row = -1;
        for (std::size_t i = 0; i < engine->dialogsArray.size(); ++i) {
            const auto& m = engine->dialogsArray[i];
            if (m && (chatId != 0 ? m->chat_id.toInt64() == chatId : (m->chat_id.empty() && m->uid.toInt64() == uid)))
                row = static_cast<int>(i);
        }
        if (row < 0) return false;
        ui::screenSignature();
        const ui::Rect shown = table.convertRectToView(table.bounds(), nullptr);
        const ui::Rect r = table.convertRectToView(table.rectForRowAtIndexPath({0, row}), nullptr);
        const gfx::Point middle{r.x() + r.width() * 0.6, r.midY()};
        if (r.y() >= shown.y() && fingerMeets(middle, table) && fingerMeets({middle.x, r.y() + 2}, table) &&
            fingerMeets({middle.x, r.maxY() - 2}, table)) {
            if (!d.tapAt(middle)) return false;
            break;
        }
        if (drags == 12) return false;
        // Up the list while the row lies below the middle of what shows, down while above.
        const double by = std::clamp(r.midY() - shown.midY(), -shown.height() * 0.4, shown.height() * 0.4);
        const double x = shown.x() + shown.width() * 0.6;
        const double from = shown.midY() + (std::abs(by) < 20 ? (by < 0 ? -20 : 20) : by) * 0.5;
        if (!dragAndRest(d, {x, from}, {x, from - (std::abs(by) < 20 ? (by < 0 ? -40 : 40) : by)}, 0.4)) return false;
        d.wait(0.3);
    }
    auto inFront = [] { return std::dynamic_pointer_cast<ChatViewController>(frontScreen()) != nullptr; };
    if (!d.waitUntil("the conversation in front", inFront, 10)) return false;
    // The cached page shows at once; the service's newest page follows, unless it came before.
    d.waitForNotification(kDialogHistoryDidFinishLoadingWithStatus, 5);
    d.wait(0.5);
    return true;
}

bool dragAndRest(Driver& d, gfx::Point from, gfx::Point to, double seconds) {
    if (!d.hold(from, to, seconds)) return false;
    d.wait(0.25);  // longer than a list takes a finger to be at rest
    return d.release();
}

bool tapView(Driver& d, const ui::View* view) {
    // Laid out first, as a touch lays the windows out before it finds its view: a bar's item
    // set since the last picture has no place on screen until then.
    for (const auto& w : ui::Application::sharedApplication().windows()) w->layoutIfNeeded();
    if (!view || !view->window()) return false;
    const ui::Rect r = view->convertRectToView(view->bounds(), nullptr);
    const ui::Rect w = view->window()->frame();
    return d.tapAt({r.midX() + w.x(), r.midY() + w.y()});
}

ui::Rect onScreen(const ui::View& view, const ui::Rect& rect) {
    ui::Rect r = view.convertRectToView(rect, nullptr);
    if (view.window()) {
        const ui::Rect w = view.window()->frame();
        r.origin.x += w.x();
        r.origin.y += w.y();
    }
    return r;
}

bool dragIntoView(Driver& d, const ui::View& list, const std::function<std::optional<ui::Rect>()>& target) {
    const gfx::Size screen = ui::screenSize();
    std::optional<ui::Rect> before;
    for (int drags = 0; drags < 12; ++drags) {
        const auto t = target();
        if (!t || !list.window()) return false;
        const ui::Rect shown = onScreen(list, list.bounds());
        // Clear of a bar that may lie over the list's top edge.
        const double top = std::max(shown.minY(), 0.0) + 10, bottom = std::min(shown.maxY(), screen.height);
        if (bottom - top < 40) return false;
        const bool fits = t->minY() >= top && t->maxY() <= bottom;
        const bool middleShown = t->midY() > top + 20 && t->midY() < bottom - 20;
        // Taller than the list, or at an end of the list that stops it short: its middle will do.
        const bool tall = t->height() > bottom - top;
        const bool stuck = before && before->y() == t->y();
        if (fits || (middleShown && (tall || stuck))) return true;
        before = t;
        // Half the list's height at most per drag, where the finger has room to move.
        const double room = (bottom - top) * 0.5;
        const double shift = std::clamp((top + bottom) / 2 - t->midY(), -room, room);
        const double x = shown.midX(), from = (top + bottom) / 2 - shift / 2;
        if (!d.hold({x, from}, {x, from + (shift > 0 ? std::max(shift, 30.0) : std::min(shift, -30.0))}, 0.5)) return false;
        d.wait(0.3);
        if (!d.release()) return false;
        d.wait(0.4);
    }
    return false;
}

bool tapNameInList(Driver& d, const std::string& name) {
    const gfx::Size screen = ui::screenSize();
    const gfx::Point high{screen.width * 0.7, screen.height * 0.35}, low{screen.width * 0.7, screen.height * 0.7};
    for (int flicks = 0; !d.waitForView(name, flicks == 0 ? 3 : 0.1); ++flicks) {
        if (flicks == 14) return false;
        if (!(flicks < 2 ? d.swipe(high, low, 0.25) : d.swipe(low, high, 0.25))) return false;
        d.wait(1.5);
    }
    return d.tap(name);
}

std::optional<ui::Point> pointOnALink(UIFastLabel& label) {
    const ui::Rect b = label.bounds();
    std::optional<ui::Point> first, last;
    for (double y = 1; y < b.height(); y += 2)
        for (double x = 1; x < b.width(); x += 2) {
            if (!label.linkAtPoint({x, y})) continue;
            if (!first) first = ui::Point{x, y};
            if (y == first->y) last = ui::Point{x, y};
        }
    if (!first) return std::nullopt;
    return ui::Point{(first->x + last->x) / 2, first->y + 4};
}

bool tapListRow(Driver& d, ui::TableView& table, const ui::IndexPath& row, double across, double down) {
    auto where = [&]() -> std::optional<ui::Rect> { return onScreen(table, table.rectForRowAtIndexPath(row)); };
    if (!dragIntoView(d, table, where)) return false;
    const ui::Rect r = onScreen(table, table.rectForRowAtIndexPath(row));
    return d.tapAt({r.x() + r.width() * across, r.y() + r.height() * down});
}

namespace {

std::shared_ptr<ui::View> rightOfTitleBar(ui::View& v) {
    if (v.isHidden() || v.alpha() <= 0.01) return nullptr;
    auto subviews = v.subviews();
    for (auto it = subviews.rbegin(); it != subviews.rend(); ++it)
        if (auto right = rightOfTitleBar(**it)) return right;
    if (auto* bar = dynamic_cast<ui::NavigationBar*>(&v); bar && bar->rightView() && bar->rightView()->window())
        return bar->rightView();
    return nullptr;
}

}  // namespace

bool tapTitleBarRight(Driver& d) {
    // The bar of the screen in front (a tablet pane has its own), else the window's.
    auto front = frontScreen();
    std::shared_ptr<ui::View> right;
    if (front && front->isViewLoaded()) right = rightOfTitleBar(*front->view());
    auto window = AppDelegate::Instance() ? AppDelegate::Instance()->window() : nullptr;
    if (!right && window) right = rightOfTitleBar(*window);
    return right && tapView(d, right.get());
}

ui::ViewControllerPtr presentedScreen() {
    auto window = AppDelegate::Instance() ? AppDelegate::Instance()->window() : nullptr;
    auto root = window ? std::dynamic_pointer_cast<ui::ViewController>(window->rootViewController()) : nullptr;
    ui::ViewControllerPtr top;
    for (auto c = root ? root->presentedViewController() : nullptr; c; c = c->presentedViewController()) top = c;
    return top;
}

namespace {

// The visible button that carries the page's counter at `index`: its tag is the counter's place
// and its first line the count.
std::shared_ptr<ui::View> counterButton(ui::View& v, int index, const std::string& count) {
    if (v.isHidden() || v.alpha() <= 0.01) return nullptr;
    if (dynamic_cast<ui::Button*>(&v) && v.tag() == index)
        for (const auto& sub : v.subviews())
            if (auto label = std::dynamic_pointer_cast<ui::Label>(sub); label && label->text() == count)
                return std::static_pointer_cast<ui::View>(v.shared_from_this());
    for (const auto& sub : v.subviews())
        if (auto found = counterButton(*sub, index, count)) return found;
    return nullptr;
}

}  // namespace

bool tapPageCounter(Driver& d, const std::string& code) {
    auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
    if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
    if (!page || !page->isViewLoaded()) return false;
    const auto at = std::find(page->counterType.begin(), page->counterType.end(), code);
    if (at == page->counterType.end()) return false;
    const auto index = static_cast<std::size_t>(at - page->counterType.begin());
    const std::string& text = page->counterArray[index];
    const std::string count = text.substr(0, text.find(' '));
    const gfx::Size screen = ui::screenSize();
    // The counters are on the page's Information side, below its head; a short screen brings
    // them up with a drag.
    if (!counterButton(*page->view(), static_cast<int>(index), count)) {
        if (!d.tap(core::Strings::localized("Information"))) return false;
        d.wait(0.6);
    }
    for (int drags = 0; drags < 3; ++drags) {
        if (auto button = counterButton(*page->view(), static_cast<int>(index), count); button && button->window()) {
            const ui::Rect r = button->convertRectToView(button->bounds(), nullptr);
            const ui::Rect w = button->window()->frame();
            const gfx::Point p{r.midX() + w.x(), r.midY() + w.y()};
            if (p.y > 64 && p.y < screen.height - 60) return d.tapAt(p);
        }
        if (!d.swipe({screen.width * 0.5, screen.height * 0.6}, {screen.width * 0.5, screen.height * 0.35}, 0.4)) return false;
        d.wait(0.8);
    }
    return false;
}

bool showPageWall(Driver& d, WallViewController& page) {
    // A counter opened earlier left the page on its Information side; the first segment is the wall.
    if (!page.BarViewSegment || page.BarViewSegment->segments().empty()) return false;
    if (!tapView(d, page.BarViewSegment->segments().front().get())) return false;
    d.wait(0.6);
    // Drags bring the page back to its top, where the write bar is: two at least, more while a
    // step before left the wall far down.
    const gfx::Size screen = ui::screenSize();
    for (int i = 0; i < 10; ++i) {
        if (i >= 2 && (!page.WallTable || page.WallTable->contentOffset().y <= 0)) break;
        if (!d.swipe({screen.width * 0.5, screen.height * 0.35}, {screen.width * 0.5, screen.height * 0.8}, 0.3)) return false;
        d.wait(0.8);
    }
    return true;
}

bool waitForWallPage(Driver& d) {
    auto loaded = [] {
        // A page opened over the tabs is in front; the Profile tab's own page is not on the phone.
        auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
        if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
        return page && !page->loading && page->wallPostsUpdateTime > 0;
    };
    return d.waitUntil("the page's wall", loaded, 15);
}

}  // namespace tour
