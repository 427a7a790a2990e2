#include "shell/iPadMenuViewController.h"

#include <cmath>
#include <limits>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "shell/ContainerViewController.h"
#include "shell/PanestackViewController.h"
#include "shell/ScreenRoles.h"
#include "storage/APIStorage.h"

namespace {

// Posted by the people data controller when a member's profile has loaded (object: the user).
constexpr const char* kMenuUserDidLoaded = "userDidLoaded";
constexpr const char* kCellIdentifier = "Cell";
constexpr int kIconTag = 1, kTitleTag = 2, kBadgeBackgroundTag = 3, kBadgeLabelTag = 4;
constexpr double kIconColumn = 64;

gfx::Font badgeFont() { return gfx::Font::boldSystemFont(11); }

double textWidth(const std::string& text, const gfx::Font& font) {
    ui::Label measure;
    measure.setFont(font);
    measure.setText(text);
    const double inf = std::numeric_limits<double>::infinity();
    return measure.sizeThatFits({inf, inf}).width;
}

std::int64_t ownUserId() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

}  // namespace

const std::array<iPadMenuViewController::Row, iPadMenuViewController::kRowCount>& iPadMenuViewController::rows() {
    using Tab = ShellNeighbours::Tab;
    static const std::array<Row, kRowCount> table{{
        {"MainMenu_news", "NewsDock", Tab::News, 0},
        {"MainMenu_profile", "WallDock", Tab::Wall, -1},
        {"MainMenu_comments", "Answers", Tab::News, 1},
        {"MainMenu_messages", "Messages Caption", Tab::Messages, -1},
        {"MainMenu_photos", "Photo albums", Tab::Media, 2},
        {"MainMenu_friends", "Friends", Tab::Contacts, -1},
        {"MainMenu_groups", "Groups", Tab::Groups, -1},
        {"MainMenu_music", "AudioTitle", Tab::Media, 0},
        {"MainMenu_video", "VideoTitle", Tab::Media, 1},
    }};
    return table;
}

std::shared_ptr<iPadMenuViewController> iPadMenuViewController::initWithFrame(
    const ui::Rect& frame, std::weak_ptr<PanestackViewController> panes) {
    auto menu = std::shared_ptr<iPadMenuViewController>(new iPadMenuViewController());
    menu->panes_ = std::move(panes);
    menu->build(frame);
    return menu;
}

iPadMenuViewController::~iPadMenuViewController() {
    if (auto news = std::dynamic_pointer_cast<NewsTabScreen>(newsView_)) news->close();
    core::NotificationCenter::defaultCenter().removeObserver(this);
}

void iPadMenuViewController::build(const ui::Rect& frame) {
    auto v = view();
    v->setFrame(frame);
    v->setBackgroundColor(gfx::Color::clear());

    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<iPadMenuViewController> weak = std::static_pointer_cast<iPadMenuViewController>(self());
    center.addObserver(this, kMenuUserDidLoaded, [weak](const core::Notification& n) {
        if (auto me = weak.lock()) me->mySelfDidLoaded(n);
    });
    center.addObserver(this, kCountersDidChanged, [weak](const core::Notification&) {
        if (auto me = weak.lock()) me->unreadMessagesDidChanged();
    });

    table_ = std::make_shared<ui::TableView>(ui::Rect{0, 0, frame.size.width, frame.size.height});
    table_->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    table_->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(weak.lock()));
    table_->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(weak.lock()));
    table_->setBackgroundColor(gfx::Color::clear());
    table_->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table_->setContentInset({44, 0, 0, 0});
    v->addSubview(table_);

    // A thin dark line just beyond the menu's right edge, between it and the panes.
    auto line = std::make_shared<ui::View>(ui::Rect{frame.size.width, 5, 1, frame.size.height - 10});
    line->setBackgroundColor(gfx::Color::black());
    line->setAutoresizingMask(ui::AutoresizingFlexibleHeight);
    v->addSubview(line);
    v->bringSubviewToFront(line.get());

    const ui::IndexPath first{0, 0};
    tableViewDidSelectRowAtIndexPath(*table_, first);
    table_->selectRowAtIndexPathAnimatedScrollPosition(first, false, ui::TableViewScrollPosition::None);
}

ui::TableViewCellPtr iPadMenuViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                          const ui::IndexPath& ip) {
    auto cell = table.dequeueReusableCellWithIdentifier(kCellIdentifier);
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, kCellIdentifier);
        cell->setBackgroundColor(gfx::Color::clear());
        auto content = cell->contentView();
        auto icon = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kIconColumn, kRowHeight});
        icon->setContentMode(ui::ContentMode::Center);
        icon->setTag(kIconTag);
        content->addSubview(icon);
        auto title = std::make_shared<ui::Label>(ui::Rect{kIconColumn, 0, 200, kRowHeight});
        title->setFont(gfx::Font::boldSystemFont(17));
        title->setTextColor(gfx::Color{0.6667, 0.6667, 0.6667, 1});
        title->setHighlightedTextColor(gfx::Color::white());
        title->setBackgroundColor(gfx::Color::clear());
        title->setTag(kTitleTag);
        content->addSubview(title);
        auto badgeBackground =
            std::make_shared<ui::ImageView>(gfx::Image::named("NotifyRequest").stretchable(10, 10));
        badgeBackground->setTag(kBadgeBackgroundTag);
        content->addSubview(badgeBackground);
        auto badgeLabel = std::make_shared<ui::Label>();
        badgeLabel->setBackgroundColor(gfx::Color::clear());
        badgeLabel->setTextColor(gfx::Color::white());
        badgeLabel->setFont(badgeFont());
        badgeLabel->setTag(kBadgeLabelTag);
        content->addSubview(badgeLabel);
        auto selected =
            std::make_shared<ui::ImageView>(gfx::Image::named("MainMenu_selected_item_background").stretchable(13, 22));
        cell->setSelectedBackgroundView(selected);
    }
    const Row& row = rows()[static_cast<std::size_t>(ip.row)];
    auto content = cell->contentView();
    auto icon = std::static_pointer_cast<ui::ImageView>(content->viewWithTag(kIconTag));
    icon->setImage(gfx::Image::named(row.icon));
    icon->setHighlightedImage(gfx::Image::named(std::string(row.icon) + "_active"));
    std::static_pointer_cast<ui::Label>(content->viewWithTag(kTitleTag))->setText(core::Strings::localized(row.titleKey));

    auto badgeBackground = content->viewWithTag(kBadgeBackgroundTag);
    auto badgeLabel = std::static_pointer_cast<ui::Label>(content->viewWithTag(kBadgeLabelTag));
    badgeBackground->setHidden(true);
    badgeLabel->setHidden(true);
    const long long count = counterForRow(ip.row);
    if (count != 0) {
        const std::string text = std::to_string(count);
        badgeLabel->setText(text);
        badgeBackground->setHidden(false);
        badgeLabel->setHidden(false);
        const auto frames = badgeFramesForTextWidth(textWidth(text, badgeFont()), ui::Screen::mainScreen().scale());
        badgeBackground->setFrame(frames.background);
        badgeLabel->setFrame(frames.label);
    }
    return cell;
}

iPadMenuViewController::BadgeFrames iPadMenuViewController::badgeFramesForTextWidth(double w, double scale) {
    const double p = std::max(w + 10, 20.0);
    BadgeFrames frames;
    frames.background = {std::trunc(kBadgeCenter - p / 2), 2, p, 20};
    double x = kBadgeCenter - w / 2;
    if (scale != 2) x = std::trunc(x);
    frames.label = {x, 0, std::ceil(w), 21};
    return frames;
}

long long iPadMenuViewController::counterForRow(int row) {
    if (row != kMessagesRow && row != kFriendsRow) return 0;
    auto counters = MessagesController::sharedController()->counters;
    if (!counters) return 0;
    return row == kMessagesRow ? counters->messages.toInt64() : counters->friends.toInt64();
}

std::shared_ptr<ContainerViewController>& iPadMenuViewController::screenFor(ShellNeighbours::Tab tab) {
    using Tab = ShellNeighbours::Tab;
    switch (tab) {
        case Tab::News: return newsView_;
        case Tab::Wall: return wallView_;
        case Tab::Messages: return messagesView_;
        case Tab::Media: return mediaView_;
        case Tab::Contacts: return contactsView_;
        case Tab::Groups: return groupsView_;
    }
    return newsView_;
}

void iPadMenuViewController::tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.row < 0 || ip.row >= kRowCount) return;
    const Row& row = rows()[static_cast<std::size_t>(ip.row)];
    auto& screen = screenFor(row.screen);
    if (!screen) {
        screen = ShellNeighbours::makeTab(row.screen);
        if (row.screen == ShellNeighbours::Tab::Wall)
            if (auto wall = std::dynamic_pointer_cast<WallTabScreen>(screen))
                if (auto me = APIStorage::sharedStorage()->getUser(ownUserId())) wall->setUser(me);
    }
    screen->view()->setFrame({0, 0, kPaneWidth, view()->frame().size.height});
    if (row.segment >= 0)
        if (auto segmented = std::dynamic_pointer_cast<SegmentedTabScreen>(screen))
            segmented->setSelectedSegmentIndex(row.segment);
    if (auto panes = panes_.lock())
        panes->addViewInSliderInvokeByControllerIsStackStartView(screen, self(), true);
}

void iPadMenuViewController::mySelfDidLoaded(const core::Notification& notification) {
    auto user = notification.objectAs<TamorUser>();
    if (!user || user->uid.empty() || user->uid.toInt64() != ownUserId()) return;
    if (auto wall = std::dynamic_pointer_cast<WallTabScreen>(wallView_)) wall->setUser(user);
}

void iPadMenuViewController::unreadMessagesDidChanged() {
    auto selected = table_->indexPathForSelectedRow();
    table_->reloadData();
    if (selected) table_->selectRowAtIndexPathAnimatedScrollPosition(*selected, false, ui::TableViewScrollPosition::None);
}
