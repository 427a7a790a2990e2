#include "people/BirthdayFriendsViewController.h"

#include "SDK/model/TamorUser.h"
#include "people/ContactsController.h"
#include "people/FriendBirthdayCell.h"
#include "people/LoadingRow.h"
#include "people/PeopleHeader.h"
#include "people/PeopleListTable.h"
#include "people/PersonRow.h"
#include <map>

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "views/AttachmentEngine.h"
#include "views/AvatarURL.h"
#include "views/TimeFormatters.h"

namespace {

std::string localized(const char* key) { return core::Strings::localized(key); }

// Made on first use and kept, one for each time zone and language asked (the device's, as a
// rule).
const core::DateFormatter& dayFormatter(const std::string& timeZone) {
    static std::map<std::string, core::DateFormatter> formatters;
    const std::string language = core::Strings::preferredLanguage();
    const std::string key = timeZone + "|" + language;
    auto found = formatters.find(key);
    if (found == formatters.end()) found = formatters.emplace(key, core::DateFormatter("d MMMM", language, timeZone)).first;
    return found->second;
}

}  // namespace

std::shared_ptr<BirthdayFriendsViewController> BirthdayFriendsViewController::init() {
    auto screen = std::shared_ptr<BirthdayFriendsViewController>(new BirthdayFriendsViewController());
    auto friends = ContactsController::sharedController()->currentUserFriends;
    if (friends) {
        BirthdayGroups groups = groupBirthdays(*friends, core::Clock::now(), *TimeFormatters::currentCalendar());
        screen->todayArray = std::move(groups.today);
        screen->tomorrowArray = std::move(groups.tomorrow);
        screen->afterTomorrowArray = std::move(groups.afterTomorrow);
        screen->laterArray = std::move(groups.later);
    }
    int next = 0;
    auto number = [&next](bool present) { return present ? next++ : -1; };
    screen->todaySection = number(!screen->todayArray.empty());
    screen->tomorrowSection = number(!screen->tomorrowArray.empty());
    screen->afterTomorrowSection = number(!screen->afterTomorrowArray.empty());
    screen->laterSection = number(!screen->laterArray.empty());
    return screen;
}

BirthdayFriendsViewController::~BirthdayFriendsViewController() {
    if (!ContactsTable) return;
    ContactsTable->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
    ContactsTable->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
}

void BirthdayFriendsViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<BirthdayFriendsViewController>(shared_from_this());
    std::weak_ptr<BirthdayFriendsViewController> weak = me;
    view()->setBackgroundColor(gfx::Color::white());
    ContactsTable = people_list::makeTable(*view(), core::Device::isTablet() ? 40 : 0, me, me);
    ContactsTable->setSectionHeaderHeight(24);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void BirthdayFriendsViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    people_header::showBar(*this, localized("Birthdays"), BackButton);
}

void BirthdayFriendsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    navigationItem()->setHidesBackButton(true);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void BirthdayFriendsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [&] {
        people_header::layoutBackAndList(*BackButton, *ContactsTable, *view(), o);
    });
}

void BirthdayFriendsViewController::BackButtonPressed() {
    people_header::goBack(*this);
}

std::string BirthdayFriendsViewController::birthdayText(const std::string& bdate, double now, const core::Calendar& calendar) {
    auto date = parseBirthDate(bdate);
    if (!date) return {};
    core::DateComponents c;
    c.year = date->year.value_or(calendar.components(now).year);
    c.month = date->month;
    c.day = date->day;
    c.hour = 12;  // clear of any clock change at midnight
    auto t = calendar.date(c);
    if (!t) return {};
    const std::string day = dayFormatter(calendar.timeZone()).format(*t);
    if (!date->year) return day;
    return day + ", " +
           loading_row::countText(ageAtNextBirthday(*date, now, calendar), "no year", "1 year", "2 year", "3 year");
}

const std::vector<std::shared_ptr<TamorUser>>* BirthdayFriendsViewController::groupForSection(int section) const {
    if (section < 0) return nullptr;
    if (section == todaySection) return &todayArray;
    if (section == tomorrowSection) return &tomorrowArray;
    if (section == afterTomorrowSection) return &afterTomorrowArray;
    if (section == laterSection) return &laterArray;
    return nullptr;
}

int BirthdayFriendsViewController::numberOfSectionsInTableView(ui::TableView&) {
    int n = 0;
    for (int s : {todaySection, tomorrowSection, afterTomorrowSection, laterSection}) n += s != -1;
    return n;
}

int BirthdayFriendsViewController::tableViewNumberOfRowsInSection(ui::TableView&, int section) {
    auto group = groupForSection(section);
    return group ? static_cast<int>(group->size()) : 0;
}

std::string BirthdayFriendsViewController::tableViewTitleForHeaderInSection(ui::TableView&, int section) {
    if (section < 0) return {};
    if (section == todaySection) return localized("today");
    if (section == tomorrowSection) return localized("tomorrow");
    if (section == afterTomorrowSection) return localized("afterTomorrow");
    if (section == laterSection) return localized("later");
    return {};
}

ui::TableViewCellPtr BirthdayFriendsViewController::tableViewCellForRowAtIndexPath(ui::TableView& table,
                                                                                   const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<FriendBirthdayCell>(
        table.dequeueReusableCellWithIdentifier(FriendBirthdayCell::kReuseIdentifier));
    if (!cell) {
        cell = std::make_shared<FriendBirthdayCell>();
        auto clear = std::make_shared<ui::View>();
        clear->setBackgroundColor(gfx::Color::clear());
        cell->setBackgroundView(clear);
        auto line = std::make_shared<ui::View>(ui::Rect{0, kRowHeight - 1, 668, 1});
        line->setBackgroundColor(gfx::Color::gray(224.0 / 255));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
    }
    auto group = groupForSection(ip.section);
    if (!group || static_cast<std::size_t>(ip.row) >= group->size()) return cell;
    const auto& user = (*group)[static_cast<std::size_t>(ip.row)];
    cell->contentView()->setBackgroundColor(gfx::Color::white());
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    cell->setFirstNameAndSecondName(user->first_name.toString(), user->last_name.toString());
    person_row::showAvatar(cell->avatarImage, avatar_url::forScreen(*user));
    cell->birthdayLabel->setText(birthdayText(user->bdate.toString(), core::Clock::now(), *TimeFormatters::currentCalendar()));
    return cell;
}

void BirthdayFriendsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    table.deselectRowAtIndexPathAnimated(ip, true);
    auto group = groupForSection(ip.section);
    if (!group || static_cast<std::size_t>(ip.row) >= group->size()) return;
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(view());
    engine->showUser((*group)[static_cast<std::size_t>(ip.row)]->uid.toInt64());
}
