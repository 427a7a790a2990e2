#include <gtest/gtest.h>

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"

using core::Calendar;
using core::DateFormatter;

namespace {

// 2023-11-14 22:13:20 UTC, a Tuesday; 2023-11-15 01:13:20 in Moscow, a Wednesday.
constexpr double kT = 1700000000;

}  // namespace

TEST(Clock, ATestCanFixAndMoveTheTime) {
    core::Clock::setNow(kT);
    EXPECT_EQ(core::Clock::now(), kT);
    core::Clock::advance(90.5);
    EXPECT_EQ(core::Clock::now(), kT + 90.5);
    core::Clock::setNow(std::nullopt);
    core::Clock::advance(1e6);  // no effect on the system clock
    EXPECT_GT(core::Clock::now(), kT);
    EXPECT_LT(core::Clock::now(), 4e9);
}

TEST(Calendar, FieldsInTheCalendarsTimeZoneAndWeek) {
    Calendar moscow("Europe/Moscow", "ru");
    auto c = moscow.components(kT);
    EXPECT_EQ(c.year, 2023);
    EXPECT_EQ(c.month, 11);
    EXPECT_EQ(c.day, 15);
    EXPECT_EQ(c.hour, 1);
    EXPECT_EQ(c.minute, 13);
    EXPECT_EQ(c.second, 20);
    EXPECT_EQ(c.weekday, 4);
    EXPECT_EQ(c.weekdayOrdinal, 3);  // the week starts on Monday
    EXPECT_EQ(c.daysInMonth, 30);
    EXPECT_EQ(moscow.firstWeekday(), 2);

    Calendar utc("UTC", "en_US");
    auto u = utc.components(kT);
    EXPECT_EQ(u.day, 14);
    EXPECT_EQ(u.hour, 22);
    EXPECT_EQ(u.weekday, 3);
    EXPECT_EQ(u.weekdayOrdinal, 3);  // the week starts on Sunday
    EXPECT_EQ(utc.firstWeekday(), 1);

    EXPECT_EQ(moscow.startOfDay(kT), kT - (3600 + 13 * 60 + 20));
    EXPECT_EQ(utc.startOfDay(kT), kT - (22 * 3600 + 13 * 60 + 20));
}

TEST(Calendar, ArithmeticAcrossMonthEndsAndClockChanges) {
    Calendar berlin("Europe/Berlin", "en");
    // 25 March 2023 12:00 CET; the clocks went forward the next night.
    core::DateComponents noon;
    noon.year = 2023, noon.month = 3, noon.day = 25, noon.hour = 12;
    double t = *berlin.date(noon);
    EXPECT_EQ(t, 1679742000);
    double next = berlin.adding(t, Calendar::Unit::Day, 1);
    EXPECT_EQ(next - t, 23 * 3600);  // same time of day, one hour less in between
    EXPECT_EQ(berlin.components(next).hour, 12);
    EXPECT_EQ(berlin.startOfDay(next), 1679785200);  // 26 March 00:00 CET
    EXPECT_EQ(berlin.daysBetween(t, next), 1);
    EXPECT_EQ(berlin.daysBetween(next, t), -1);
    EXPECT_EQ(berlin.daysBetween(t, berlin.adding(t, Calendar::Unit::Year, 1)), 366);  // past 29 Feb 2024

    core::DateComponents jan31;
    jan31.year = 2024, jan31.month = 1, jan31.day = 31;
    auto feb = berlin.components(berlin.adding(*berlin.date(jan31), Calendar::Unit::Month, 1));
    EXPECT_EQ(feb.month, 2);
    EXPECT_EQ(feb.day, 29);
    EXPECT_EQ(feb.daysInMonth, 29);

    core::DateComponents overflow;  // day 32 carries into the next month
    overflow.year = 2023, overflow.month = 12, overflow.day = 32;
    auto carried = berlin.components(*berlin.date(overflow));
    EXPECT_EQ(carried.year, 2024);
    EXPECT_EQ(carried.month, 1);
    EXPECT_EQ(carried.day, 1);
}

TEST(DateFormatter, PatternsInRussianAndEnglish) {
    struct Case {
        const char* pattern;
        const char* locale;
        const char* text;
    };
    const Case cases[] = {
        {"HH:mm", "ru", "22:13"},
        {"d MMM", "ru", "14 \xD0\xBD\xD0\xBE\xD1\x8F\xD0\xB1."},                          // 14 нояб.
        {"d MMMM yyyy", "ru", "14 \xD0\xBD\xD0\xBE\xD1\x8F\xD0\xB1\xD1\x80\xD1\x8F 2023"},  // 14 ноября 2023
        {"d MMMM", "ru", "14 \xD0\xBD\xD0\xBE\xD1\x8F\xD0\xB1\xD1\x80\xD1\x8F"},
        {"d MMM", "en", "14 Nov"},
        {"d MMMM yyyy", "en", "14 November 2023"},
        {"dd.MM.yy", "en", "14.11.23"},
        {"'today at' HH:mm", "en", "today at 22:13"},
    };
    for (const auto& c : cases) {
        DateFormatter f(c.pattern, c.locale, "UTC");
        ASSERT_TRUE(f.isValid()) << c.pattern;
        EXPECT_EQ(f.format(kT), c.text) << c.pattern << " " << c.locale;
    }
    EXPECT_EQ(DateFormatter("HH:mm", "ru", "Europe/Moscow").format(kT), "01:13");

    DateFormatter bad("jj:mm", "en", "UTC");  // a pattern letter ICU does not know
    EXPECT_FALSE(bad.isValid());
    EXPECT_EQ(bad.format(kT), "");
    EXPECT_EQ(bad.parse("10:13"), std::nullopt);
}

TEST(DateFormatter, ParsesOnlyTextThatMatchesWhole) {
    DateFormatter f("yyyy-MM-dd'T'HH:mm:ss", "en", "UTC");
    EXPECT_EQ(f.parse("2012-05-06T07:08:09"), 1336288089);
    EXPECT_EQ(f.parse("2012-05-06T07:08:09Z"), std::nullopt);
    EXPECT_EQ(f.parse("yesterday"), std::nullopt);
    EXPECT_EQ(f.parse(""), std::nullopt);
}

TEST(DateFormatter, ShortTimesFollowTheLocaleOrTheSetClockPreference) {
    EXPECT_FALSE(core::uses24HourClock("en"));
    EXPECT_TRUE(core::uses24HourClock("ru"));

    auto en = DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short, "en", "UTC");
    std::string text = en.format(kT);
    EXPECT_EQ(text.find("10:13"), 0u) << text;
    EXPECT_NE(text.find(en.pmSymbol()), std::string::npos) << text;
    EXPECT_EQ(DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short, "ru", "UTC").format(kT),
              "22:13");

    core::setUses24HourClockPreference(true);
    EXPECT_TRUE(core::uses24HourClock("en"));
    EXPECT_EQ(DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short, "en", "UTC").format(kT),
              "22:13");
    core::setUses24HourClockPreference(false);
    EXPECT_FALSE(core::uses24HourClock("ru"));
    auto ru12 = DateFormatter::withStyles(DateFormatter::Style::None, DateFormatter::Style::Short, "ru", "UTC");
    EXPECT_NE(ru12.format(kT).find("10:13"), std::string::npos) << ru12.format(kT);
    EXPECT_NE(ru12.format(kT).find(ru12.pmSymbol()), std::string::npos) << ru12.format(kT);
    core::setUses24HourClockPreference(std::nullopt);
    EXPECT_FALSE(core::uses24HourClock("en"));
}
