// The birthdays list's groups on the day boundaries (year ends, leap days, leading zeros), the
// order of the later group, the birthdays it cannot read, and the text of a row.
#include <gtest/gtest.h>

#include "SDK/model/TamorUser.h"
#include "people/BirthdayFriendsViewController.h"
#include "people/BirthdayGroups.h"
#include "platform/core/Strings.h"

namespace {

std::shared_ptr<TamorUser> friendBorn(const std::string& bdate, std::int64_t uid = 1) {
    return TamorUser::initWithDictionary({{"uid", uid}, {"first_name", "F"}, {"last_name", "L"}, {"bdate", bdate}});
}

double at(const core::Calendar& calendar, int year, int month, int day, int hour = 12) {
    core::DateComponents c;
    c.year = year;
    c.month = month;
    c.day = day;
    c.hour = hour;
    return *calendar.date(c);
}

std::string groupOf(const BirthdayGroups& g) {
    if (!g.today.empty()) return "today";
    if (!g.tomorrow.empty()) return "tomorrow";
    if (!g.afterTomorrow.empty()) return "after";
    if (!g.later.empty()) return "later";
    return "none";
}

}  // namespace

TEST(BirthdayGroups, GroupsByTheDayAndMonthOfNowAndTheNextTwoDays) {
    const core::Calendar utc("UTC", "en");
    struct Case {
        int y, m, d, hour;
        const char* bdate;
        const char* group;
    };
    const Case cases[] = {
        {2026, 12, 15, 0, "15.12.1990", "today"},
        {2026, 12, 15, 23, "16.12", "tomorrow"},
        {2026, 12, 30, 12, "31.12.1980", "tomorrow"},
        {2026, 12, 31, 12, "1.1.2000", "tomorrow"},
        {2026, 12, 31, 12, "2.1", "after"},
        {2026, 12, 30, 12, "1.1", "after"},
        {2027, 2, 28, 12, "29.2.2000", "later"},   // a common year: never today or tomorrow
        {2027, 2, 27, 12, "29.2", "later"},
        {2028, 2, 28, 12, "29.2.2000", "tomorrow"},  // a leap year
        {2028, 2, 29, 12, "29.2.2000", "today"},
        {2028, 2, 28, 12, "1.3", "after"},
        {2026, 1, 5, 12, "05.1.1985", "later"},  // a leading zero matches no key
        {2026, 1, 5, 12, "5.01", "later"},
        {2026, 1, 5, 12, "", "none"},
        {2026, 1, 5, 12, "5", "none"},  // what is not a birthday is left out
        {2026, 1, 5, 12, "5.1.1985.1", "none"},
        {2026, 1, 5, 12, "a.b", "none"},
        {2026, 1, 5, 12, "5.Jan", "none"},
        {2026, 1, 5, 12, "5.1.19x5", "none"},
        {2026, 1, 5, 12, "32.1", "none"},
        {2026, 1, 5, 12, "5.13", "none"},
        {2026, 1, 5, 12, "0.1", "none"},
        {2026, 1, 5, 12, ".1", "none"},
    };
    for (const auto& c : cases) {
        auto groups = groupBirthdays({friendBorn(c.bdate)}, at(utc, c.y, c.m, c.d, c.hour), utc);
        EXPECT_EQ(groupOf(groups), c.group) << c.bdate << " on " << c.d << "." << c.m << "." << c.y << " " << c.hour << "h";
    }
}

TEST(BirthdayGroups, OrdersLaterBirthdaysByTheNextOneAndKeepsSharedBirthdaysInListOrder) {
    const core::Calendar utc("UTC", "en");
    const double now = at(utc, 2026, 6, 10);
    // Past this year: 1.3, 20.5; still to come: 1.7, 30.12; two share 20.5.
    auto groups = groupBirthdays({friendBorn("30.12", 1), friendBorn("1.3.1990", 2), friendBorn("20.5", 3),
                                  friendBorn("1.7", 4), friendBorn("20.5.2001", 5), friendBorn("bad", 6)},
                                 now, utc);
    std::vector<std::int64_t> order;
    for (const auto& u : groups.later) order.push_back(u->uid.toInt64());
    EXPECT_EQ(order, (std::vector<std::int64_t>{4, 1, 2, 3, 5}));
    EXPECT_LT(groups.later[0]->bdateIntervalSort, 0);  // still to come
    EXPECT_GT(groups.later[2]->bdateIntervalSort, 0);  // already begun
}

TEST(BirthdayGroups, TheRowShowsTheDateAndTheAgeReachedOnTheNextBirthday) {
    core::Strings::setPreferredLanguage("en");
    const core::Calendar utc("UTC", "en");
    const std::string born = "15.12.1990";
    // On the birthday the age just reached; before it the coming one; after it next year's.
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText(born, at(utc, 2026, 12, 15, 1), utc), "15 December, 36 years");
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText(born, at(utc, 2026, 12, 14), utc), "15 December, 36 years");
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText(born, at(utc, 2026, 12, 16), utc), "15 December, 37 years");
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText("1.6.2026", at(utc, 2026, 12, 16), utc), "1 June, 1 year");
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText("15.12", at(utc, 2026, 12, 16), utc), "15 December");
    EXPECT_EQ(BirthdayFriendsViewController::birthdayText("x", at(utc, 2026, 12, 16), utc), "");
}
