#include "shell/PlaceholderScreens.h"

#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorMessage.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

namespace {

struct TabLook {
    const char* titleKey;
    const char* image;
    int itemTag;
    int barTag;
};

TabLook lookOf(ShellNeighbours::Tab tab) {
    switch (tab) {
        case ShellNeighbours::Tab::News: return {"NewsDock", "DockNews", 0, 2};
        case ShellNeighbours::Tab::Wall: return {"WallDock", "DockWall", 0, 3};
        case ShellNeighbours::Tab::Messages: return {"Messages Caption", "DockMessages", 1, 4};
        case ShellNeighbours::Tab::Contacts: return {"Friends", "DockContacts", 2, 5};
        case ShellNeighbours::Tab::Media: return {"Media Caption", "DockMedia", 3, 6};
        case ShellNeighbours::Tab::Groups: return {"Groups", "DockContacts", 0, 0};
    }
    return {"", "", 0, 0};
}

}  // namespace

std::shared_ptr<ui::View> makePlaceholderView(const std::string& text) {
    auto v = std::make_shared<ui::View>(ui::Screen::mainScreen().applicationFrame());
    v->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    v->setBackgroundColor(gfx::Color::white());
    auto label = std::make_shared<ui::Label>(ui::Rect{10, 0, v->bounds().width() - 20, v->bounds().height()});
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    label->setText(text);
    label->setTextAlignment(ui::TextAlignment::Center);
    label->setTextColor(gfx::Color::rgb255(120, 120, 120));
    label->setNumberOfLines(0);
    v->addSubview(label);
    return v;
}

PlaceholderTabScreen::PlaceholderTabScreen(ShellNeighbours::Tab tab) : tab_(tab) {
    TabLook look = lookOf(tab);
    const std::string title = core::Strings::localized(look.titleKey);
    setTabBarItem(std::make_shared<ui::TabBarItem>(title, gfx::Image::named(look.image), look.itemTag));
    navBar()->setTag(look.barTag);
    navItem()->setTitle(title);
    if (tab == ShellNeighbours::Tab::Messages)
        core::NotificationCenter::defaultCenter().addObserver(this, kCountersDidChanged, [this](const core::Notification&) {
            unreadMessagesDidChanged();
        });
}

PlaceholderTabScreen::~PlaceholderTabScreen() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void PlaceholderTabScreen::loadView() {
    setView(makePlaceholderView(core::Strings::localized("ScreenNotBuilt")));
}

void PlaceholderTabScreen::unreadMessagesDidChanged() {
    auto counters = MessagesController::sharedController()->counters;
    const std::int64_t unread = counters ? counters->messages.toInt64() : 0;
    tabBarItem()->setBadgeValue(unread != 0 ? std::to_string(unread) : "");
}

PlaceholderChatScreen::PlaceholderChatScreen(std::shared_ptr<TamorMessage> dialog) : dialog_(std::move(dialog)) {
    if (dialog_ && !dialog_->title.emptyText()) setTitle(dialog_->title.toString());
}

void PlaceholderChatScreen::loadView() {
    setView(makePlaceholderView(core::Strings::localized("ChatNotBuilt")));
}
