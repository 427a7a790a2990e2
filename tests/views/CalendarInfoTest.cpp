#include <gtest/gtest.h>

#include "tests/views/TimeTestSupport.h"
#include "views/CalendarInfo.h"

namespace {

class CalendarInfoTest : public testsupport::FixedTimeTest {
protected:
    void TearDown() override {
        CalendarInfo::setDefaultRoundingRule(2);
        FixedTimeTest::TearDown();
    }
    static CalendarInfo holding(double t) {
        CalendarInfo info;
        info.setDate(t);
        return info;
    }
};

}  // namespace

TEST_F(CalendarInfoTest, FieldsOfTheHeldMomentInItsCalendar) {
    core::Clock::setNow(at(2025, 6, 15, 13, 7, 42));  // a Sunday
    CalendarInfo info = CalendarInfo::calendarInfo();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 6, 15, 13, 7, 42));
    EXPECT_EQ(info.absoluteTime(), at(2025, 6, 15, 13, 7, 42) - 978307200);
    EXPECT_EQ(info.year(), 2025);
    EXPECT_EQ(info.month(), 6);
    EXPECT_EQ(info.dayOfMonth(), 15);
    EXPECT_EQ(info.dayOfWeek(), 1);  // English weeks start on Sunday
    EXPECT_EQ(info.hour(), 13);
    EXPECT_EQ(info.hourIn24HourFormat(), 13);
    EXPECT_EQ(info.minute(), 7);
    EXPECT_EQ(info.second(), 42);
    EXPECT_EQ(info.daysInMonth(), 30);
    EXPECT_EQ(info.weekOfMonth(), 3);

    // The same moment in another zone.
    info.setTimeZone("Asia/Tokyo");
    EXPECT_EQ(info.timeZone(), "Asia/Tokyo");
    EXPECT_EQ(info.hour(), 20);
}

TEST_F(CalendarInfoTest, TwelveHourClock) {
    for (auto [hour, twelve] : {std::pair{0, 12}, {1, 1}, {11, 11}, {12, 12}, {13, 1}, {23, 11}})
        EXPECT_EQ(holding(at(2025, 6, 15, hour)).hourIn12HourFormat(), twelve) << hour;
}

TEST_F(CalendarInfoTest, MovesByCalendarArithmetic) {
    CalendarInfo info = holding(at(2025, 1, 31, 18, 30));
    info.moveToNextMonth();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 2, 28, 18, 30));
    info.moveToPreviousYear();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2024, 2, 28, 18, 30));
    info.adjustDays(2);
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2024, 3, 1, 18, 30));
    info.moveToLastDayOfMonth();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2024, 3, 31));
    info.moveToFirstDayOfMonth();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2024, 3, 1));

    // A day across the clock change keeps the time of day; the start of that day is midnight.
    info = holding(at(2025, 3, 29, 12, 0));
    info.moveToNextDay();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 3, 30, 12, 0));
    info.moveToBeginningOfDay();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 3, 30));
    EXPECT_EQ(at(2025, 3, 30, 12, 0) - info.absoluteTimeSince1970(), 11 * 3600);
}

TEST_F(CalendarInfoTest, TheRoundingRuleFourMakesAMonthThirtyDays) {
    CalendarInfo info = holding(at(2025, 1, 31, 9, 0));
    CalendarInfo::setDefaultRoundingRule(4);
    info.adjustMonths(1);
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 3, 2, 9, 0));
    info.moveToPreviousMonth();
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 1, 31, 9, 0));
    CalendarInfo::setDefaultRoundingRule(2);
    info.adjustMonths(1);
    EXPECT_EQ(info.absoluteTimeSince1970(), at(2025, 2, 28, 9, 0));
}

TEST_F(CalendarInfoTest, ParsesTheServicesDateTimeOrHoldsNow) {
    core::Clock::setNow(at(2025, 6, 15, 16, 0));
    EXPECT_EQ(CalendarInfo::calendarInfoFromFB("2024-02-29T07:08:09").absoluteTimeSince1970(), at(2024, 2, 29, 7, 8, 9));
    for (const char* bad : {"", "2024-02-29", "yesterday", "2024-02-29T07:08:09Z"})
        EXPECT_EQ(CalendarInfo::calendarInfoFromFB(bad).absoluteTimeSince1970(), at(2025, 6, 15, 16, 0)) << bad;
}
