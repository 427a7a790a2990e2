#include <gtest/gtest.h>

#include "platform/core/Strings.h"
#include "tests/views/TimeTestSupport.h"
#include "views/RelativeTime.h"

namespace {

using V = RelativeTime::Variant;

class RelativeTimeTest : public testsupport::FixedTimeTest {};

}  // namespace

TEST_F(RelativeTimeTest, MinutesThenHoursThenTheDayPatterns) {
    const double now = at(2025, 6, 15, 16, 0);
    struct Case {
        double ago;
        const char* text;
    };
    for (const Case& c : std::initializer_list<Case>{{0, "now"},
                                                     {59, "now"},
                                                     {60, "1 min"},
                                                     {119, "1 min"},
                                                     {120, "2 mins"},
                                                     {3599, "59 mins"},
                                                     {3600, "1h"},
                                                     {7199, "1h"},
                                                     {7200, "2h"},
                                                     {10800, "3h"},
                                                     {14399, "3h"},
                                                     {14400, "T 12:00"}}) {
        for (V variant : {V::Full, V::WithoutFuture, V::BoardList})
            EXPECT_EQ(RelativeTime::textForTime(now - c.ago, now, variant), c.text) << c.ago;
    }
}

TEST_F(RelativeTimeTest, DaysAndYearsByVariant) {
    struct Case {
        double t, now;
        const char* full;
        const char* withoutFuture;
        const char* board;
    };
    const Case cases[] = {
        // 10:00 today read at 16:00.
        {at(2025, 6, 15, 10, 0), at(2025, 6, 15, 16, 0), "T 10:00", "T 10:00", "T 10:00"},
        // The hour texts win over the day patterns just after midnight.
        {at(2025, 6, 14, 23, 30), at(2025, 6, 15, 2, 0), "2h", "2h", "2h"},
        {at(2025, 6, 14, 23, 30), at(2025, 6, 15, 4, 0), "Y 23:30", "Y 23:30", "Y 23:30"},
        // The start of yesterday is the first moment of yesterday, and no earlier.
        {at(2025, 6, 14, 0, 0), at(2025, 6, 15, 16, 0), "Y 00:00", "Y 00:00", "Y 00:00"},
        {at(2025, 6, 13, 23, 59), at(2025, 6, 15, 16, 0), "136 23:59", "136 23:59", "13.6.2025"},
        // January read in December; last December read in January.
        {at(2025, 1, 10, 9, 5), at(2025, 12, 20, 12, 0), "101 09:05", "101 09:05", "10.1.2025"},
        {at(2024, 12, 20, 9, 5), at(2025, 1, 10, 12, 0), "20.12.2024", "20.12.2024", "20.12.2024"},
        // A moment ahead of this clock: a date in the full variant, "now" in the others.
        {at(2025, 6, 15, 16, 0, 5), at(2025, 6, 15, 16, 0), "156 16:00", "now", "now"},
        {at(2025, 6, 15, 16, 30), at(2025, 6, 15, 16, 0), "156 16:30", "now", "now"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(RelativeTime::textForTime(c.t, c.now, V::Full), c.full);
        EXPECT_EQ(RelativeTime::textForTime(c.t, c.now, V::WithoutFuture), c.withoutFuture);
        EXPECT_EQ(RelativeTime::textForTime(c.t, c.now, V::BoardList), c.board);
    }
}

TEST_F(RelativeTimeTest, YesterdayIsTwentyFourHoursBeforeMidnightAlsoAcrossAClockChange) {
    // Berlin moved its clocks forward in the night to 30 March 2025, a day of 23 hours: 24
    // hours before the midnight of the 31st is 23:00 on the 29th.
    const double now = at(2025, 3, 31, 10, 0);
    EXPECT_EQ(RelativeTime::textForTime(at(2025, 3, 29, 23, 30), now, V::WithoutFuture), "Y 23:30");
    EXPECT_EQ(RelativeTime::textForTime(at(2025, 3, 29, 22, 59), now, V::WithoutFuture), "293 22:59");
}

TEST_F(RelativeTimeTest, MinutesTakeTheLanguagesPluralForms) {
    core::Strings::setPreferredLanguage("ru");
    const double now = at(2025, 6, 15, 16, 0);
    EXPECT_EQ(RelativeTime::textForTime(now - 21 * 60, now, V::WithoutFuture), "21 one");
    EXPECT_EQ(RelativeTime::textForTime(now - 23 * 60, now, V::WithoutFuture), "23 few");
    EXPECT_EQ(RelativeTime::textForTime(now - 11 * 60, now, V::WithoutFuture), "11 many");
    EXPECT_EQ(RelativeTime::textForTime(now - 30, now, V::WithoutFuture), "now");  // from the English table
}

TEST_F(RelativeTimeTest, TheClockGivesNowByDefault) {
    core::Clock::setNow(at(2025, 6, 15, 16, 0));
    EXPECT_EQ(RelativeTime::textForTime(at(2025, 6, 15, 15, 58)), "2 mins");
    // The day follows the time zone in force.
    core::Calendar::setDefaultTimeZone("America/New_York");  // 10:00 there
    EXPECT_EQ(RelativeTime::textForTime(at(2025, 6, 15, 2, 0)), "Y 20:00");
}
