#pragma once
// One moment in a calendar: its fields (day, month, year, hour...) and moves by days, months
// or years by calendar arithmetic. The calendar and its time zone are the user's current ones
// when the object is made. Relative times ("today at", "yesterday at") are measured from the
// start of the day it gives. Main thread only.
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/Calendar.h"

class CalendarInfo {
public:
    // Absolute times count from 1 January 2001 00:00 UTC, as the platform's clock does.
    static constexpr double kSecondsFrom1970To2001 = 978307200;

    // The current moment in the current calendar.
    static CalendarInfo calendarInfo();
    // A moment written "yyyy-MM-dd'T'HH:mm:ss" in the calendar's time zone; the current moment
    // when the text does not parse.
    static CalendarInfo calendarInfoFromFB(std::string_view text);

    CalendarInfo();

    // Shared by every instance. Only adjustMonths reads the rounding rule: with 4 a month is
    // 30 days. The hour format is kept for callers.
    static int defaultRoundingRule();
    static void setDefaultRoundingRule(int rule);
    static int defaultHourFormat();
    static void setDefaultHourFormat(int format);

    double absoluteTime() const { return absoluteTime_; }
    void setAbsoluteTime(double t) { absoluteTime_ = t; }
    double absoluteTimeSince1970() const { return absoluteTime_ + kSecondsFrom1970To2001; }
    // The moment given in seconds since 1970 (the form every date of the system takes).
    void setDate(double secondsSince1970) { absoluteTime_ = secondsSince1970 - kSecondsFrom1970To2001; }
    void resetDateAndTimeToCurrent();

    int dayOfWeek() const;  // 1 to 7, from the calendar's first weekday
    int dayOfMonth() const;
    int month() const;
    int year() const;
    int hour() const;
    int hourIn24HourFormat() const { return hour(); }
    int hourIn12HourFormat() const;
    int minute() const;
    int second() const;
    int daysInMonth() const;
    int weekOfMonth() const;

    void adjustDays(int n);
    void adjustMonths(int n);
    void adjustYears(int n);
    void moveToNextDay() { adjustDays(1); }
    void moveToPreviousDay() { adjustDays(-1); }
    void moveToNextMonth() { adjustMonths(1); }
    void moveToPreviousMonth() { adjustMonths(-1); }
    void moveToNextYear() { adjustYears(1); }
    void moveToPreviousYear() { adjustYears(-1); }
    // 00:00:00 of the held day, of its first day or of its last day. When no such moment can
    // be composed the held moment stays.
    void moveToBeginningOfDay();
    void moveToFirstDayOfMonth();
    void moveToLastDayOfMonth();

    const std::shared_ptr<const core::Calendar>& calendar() const { return calendar_; }
    void setCalendar(std::shared_ptr<const core::Calendar> calendar);
    // The IANA name of the calendar's zone; setting another re-makes the calendar in it.
    const std::string& timeZone() const { return calendar_->timeZone(); }
    void setTimeZone(const std::string& timeZone);

private:
    core::DateComponents fields() const;
    void moveToDayAtMidnight(int day);

    double absoluteTime_ = 0;
    std::shared_ptr<const core::Calendar> calendar_;
};
