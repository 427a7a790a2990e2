#include "people/ContactsView.h"

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/CountersMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/PeoplePalette.h"
#include "platform/core/Seam.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TextRendering.h"

namespace {

ContactsView::Opener& requestsOpener() {
    static ContactsView::Opener opener;
    return opener;
}
ContactsView::Opener& birthdaysOpener() {
    static ContactsView::Opener opener;
    return opener;
}

std::int64_t signedInUser() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

std::shared_ptr<ui::View> holder(const std::shared_ptr<ui::Button>& button) {
    auto view = std::make_shared<ui::View>(ui::Rect{0, 0, button->frame().width(), 30});
    button->setFrame(view->bounds());
    button->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    view->addSubview(button);
    return view;
}

}  // namespace

void ContactsView::setRequestsOpener(Opener opener) { requestsOpener() = std::move(opener); }
void ContactsView::setBirthdaysOpener(Opener opener) { birthdaysOpener() = std::move(opener); }
bool ContactsView::hasRequestsOpener() { return static_cast<bool>(requestsOpener()); }
bool ContactsView::hasBirthdaysOpener() { return static_cast<bool>(birthdaysOpener()); }

std::shared_ptr<ContactsView> ContactsView::init() {
    auto tab = std::shared_ptr<ContactsView>(new ContactsView());
    std::weak_ptr<ContactsView> weak = tab;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(tab.get(), kCountersDidChanged, [weak](const core::Notification&) {
        if (auto t = weak.lock()) t->updateNotifyCount();
    });
    center.addObserver(tab.get(), kFriendsDidLoaded, [weak](const core::Notification& n) {
        if (auto t = weak.lock()) t->friendsDidLoaded(n);
    });
    tab->phoneBook = PhoneBook::init();
    tab->view2 = FriendsView::create();
    tab->view2->setOwnerUser(signedInUser());
    tab->view2->setParentViewController(tab);
    const std::string title = core::Strings::localized("Friends");
    tab->setTabBarItem(std::make_shared<ui::TabBarItem>(title, gfx::Image::named("DockContacts"), 2));
    tab->navBar()->setTag(5);
    tab->setTitle(title);
    return tab;
}

ContactsView::~ContactsView() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void ContactsView::loadView() {
    ContainerViewController::loadView();
    std::weak_ptr<ContactsView> weak = std::static_pointer_cast<ContactsView>(shared_from_this());
    tabs = people_header::tabs({"Friends", "FriendsOnline"}, 202, [weak] {
        if (auto t = weak.lock()) t->selectTab();
    });
    using people_header::Kind;
    RequestsButton = people_header::button("", Kind::Plain, [weak] {
        if (auto t = weak.lock()) t->RequestsButtonClick();
    });
    RequestsButton->setFrame({0, 0, 40, 30});
    if (auto icon = people_palette::named("Header_Requests"); !icon.isNull())
        RequestsButton->setImageForState(icon, ui::ControlStateNormal);
    else
        RequestsButton->setTitleForState("+", ui::ControlStateNormal);
    RequestsButtonView = holder(RequestsButton);
    NotifyImage = std::make_shared<ui::ImageView>(ui::Rect{22, -2, 20, 20});
    gfx::Image badge = gfx::Image::named("NotifyRequest");
    if (!badge.isNull()) NotifyImage->setImage(badge.stretchable(10, 10));
    else {
        NotifyImage->setBackgroundColor(gfx::Color::rgb255(214, 36, 36));
        NotifyImage->setCornerRadius(10);
    }
    NotifyCountLabel = std::make_shared<ui::Label>(ui::Rect{28, -4, 8, 21});
    NotifyCountLabel->setFont(gfx::Font::boldSystemFont(13));
    NotifyCountLabel->setTextColor(gfx::Color::white());
    NotifyCountLabel->setBackgroundColor(gfx::Color::clear());
    NotifyCountLabel->setTextAlignment(ui::TextAlignment::Center);
    RequestsButtonView->addSubview(NotifyImage);
    RequestsButtonView->addSubview(NotifyCountLabel);
    CalendarButton = people_header::button("", Kind::Plain, [weak] {
        if (auto t = weak.lock()) t->CalendarButtonClick();
    });
    CalendarButton->setFrame({0, 0, 40, 30});
    if (auto icon = people_palette::named("Header_Calendar"); !icon.isNull())
        CalendarButton->setImageForState(icon, ui::ControlStateNormal);
    else
        CalendarButton->setTitleForState("31", ui::ControlStateNormal);
    CalendarButtonView = holder(CalendarButton);
}

void ContactsView::viewDidLoad() {
    ContainerViewController::viewDidLoad();
    if (core::Device::isTablet()) setTitleView(tabs.BarView);
    else navItem()->setTitleView(tabs.BarView);
    auto right = std::make_shared<ui::BarButtonItem>(RequestsButtonView);
    if (core::Device::isTablet()) setRightBarButtonItemAnimated(right, false);
    else navItem()->setRightBarButtonItem(right);
    auto cached = ContactsController::sharedController()->currentUserFriends;
    if (cached && !cached->empty()) showCalendarButton(false);
    tabs.BarViewSegment->setSelectedSegmentIndex(0);
    selectTab();
    updateNotifyCount();
}

void ContactsView::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    willAnimateRotationToInterfaceOrientationDuration(core::Device::orientation(), 0);
    if (view2->searchController && view2->searchController->isActive())
        if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(true, true);
}

void ContactsView::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        const bool tablet = core::Device::isTablet();
        const bool landscape = !tablet && core::isLandscape(o);
        for (const auto& v : {RequestsButtonView, CalendarButtonView}) {
            ui::Rect f = v->frame();
            f.size.height = landscape ? 26 : 30;
            v->setFrame(f);
        }
        if (tablet) {
            tabs.BarView->setFrame({139, 0, 202, 44});
            tabs.BarViewSegment->setFrame({0, 7, 202, 30});
        } else if (landscape) {
            const double W = ui::Screen::mainScreen().bounds().height();
            tabs.BarView->setFrame({(W - 202) / 2, 0, 202, 32});
            tabs.BarViewSegment->setFrame({0, 3, 202, 26});
        } else {
            tabs.BarView->setFrame({59, 0, 202, 44});
            tabs.BarViewSegment->setFrame({0, 7, 202, 30});
        }
    });
}

void ContactsView::selectTab() {
    closeSearch();
    const int segment = tabs.BarViewSegment->selectedSegmentIndex();
    if (segment != 0 && segment != 1) return;
    view2->setOnlineOnly(segment == 1);
    const ui::Rect b = view()->bounds();
    if (core::Device::isTablet()) view2->setFrame({0, 40, b.width(), b.height() - 40});
    else view2->setFrame(b);
    if (view2->superview() != view()) view()->addSubview(view2);
    if (segment == 1) view2->updateArrays(true);
}

ContactsView::BadgeFrames ContactsView::badgeFramesForTextWidth(double w) {
    const double e = std::max(w + 10, 20.0);
    return {ui::Rect{std::trunc(32 - e / 2), -2, std::ceil(e), 20}, ui::Rect{std::trunc(32 - w / 2), -4, std::ceil(w), 21}};
}

void ContactsView::updateNotifyCount() {
    auto counters = MessagesController::sharedController()->counters;
    const std::int64_t n = counters ? counters->friends.toInt64() : 0;
    if (n == 0) {
        tabBarItem()->setBadgeValue("");
        if (NotifyImage) NotifyImage->setHidden(true);
        if (NotifyCountLabel) NotifyCountLabel->setHidden(true);
        return;
    }
    const std::string text = std::to_string(n);
    tabBarItem()->setBadgeValue(text);
    if (!NotifyImage) return;
    NotifyImage->setHidden(false);
    NotifyCountLabel->setHidden(false);
    NotifyCountLabel->setText(text);
    const BadgeFrames frames = badgeFramesForTextWidth(ui::text::lineWidth(text, NotifyCountLabel->font()));
    NotifyImage->setFrame(frames.image);
    NotifyCountLabel->setFrame(frames.label);
}

void ContactsView::friendsDidLoaded(const core::Notification& n) {
    auto request = n.objectAs<friends_get_req>();
    if (!request || request->uid.asInt64() != signedInUser()) return;
    showCalendarButton(true);
}

void ContactsView::showCalendarButton(bool animated) {
    if (!CalendarButtonView) return;
    auto left = std::make_shared<ui::BarButtonItem>(CalendarButtonView);
    if (core::Device::isTablet()) setLeftBarButtonItemAnimated(left, animated);
    else navItem()->setLeftBarButtonItem(left);
}

void ContactsView::closeSearch() {
    if (view2 && view2->searchController) view2->searchController->setActiveAnimated(false, false);
}

void ContactsView::RequestsButtonClick() {
    if (auto& opener = requestsOpener()) opener(*this);
}

void ContactsView::CalendarButtonClick() {
    if (auto& opener = birthdaysOpener()) opener(*this);
}

namespace {
const core::Seam requestsOpenerSeam{"ContactsView.Requests", [] { return ContactsView::hasRequestsOpener(); }};
const core::Seam birthdaysOpenerSeam{"ContactsView.Birthdays", [] { return ContactsView::hasBirthdaysOpener(); }};
}  // namespace
