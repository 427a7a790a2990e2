#pragma once
#include <memory>
#include <optional>
#include <string>

#include <unicode/uversion.h>
U_NAMESPACE_BEGIN
class Calendar;
U_NAMESPACE_END

namespace core {

// The calendar fields of one moment.
struct DateComponents {
    int year = 1;    // in its era
    int month = 1;   // 1 to 12
    int day = 1;     // of the month, 1 to 31
    int hour = 0;    // 0 to 23
    int minute = 0;
    int second = 0;
    int weekday = 1;         // 1 Sunday ... 7 Saturday
    int weekdayOrdinal = 1;  // 1 to 7, counted from the locale's first day of the week
    int weekOfMonth = 1;
    int daysInMonth = 31;
};

// The Gregorian calendar in a time zone, with the first weekday of a locale. Times are
// seconds since 1970. Immutable, so one calendar may serve any number of threads.
class Calendar {
public:
    enum class Unit { Day, Month, Year };

    // timeZone: an IANA name ("Europe/Moscow"); "" for defaultTimeZone(). locale: "ru", "en_US";
    // "" for the preferred language.
    explicit Calendar(const std::string& timeZone = {}, const std::string& locale = {});
    ~Calendar();
    Calendar(const Calendar&);
    Calendar& operator=(const Calendar&);

    // The time zone of calendars made without one: the system's, unless tests set another
    // ("" returns to the system's).
    static void setDefaultTimeZone(const std::string& timeZone);
    static std::string defaultTimeZone();

    const std::string& timeZone() const { return timeZone_; }
    // 1 Sunday ... 7 Saturday.
    int firstWeekday() const;

    DateComponents components(double t) const;
    // The moment of year, month, day, hour, minute and second (other fields ignored). Out-of-
    // range fields carry over, as "day 32" into the next month. nullopt when no moment fits.
    std::optional<double> date(const DateComponents& c) const;
    // t moved by amount units by calendar arithmetic (a month from 31 January ends on the
    // last day of February; a day across a clock change keeps the time of day).
    double adding(double t, Unit unit, int amount) const;
    // 00:00:00 of t's day (the first moment of the day where midnight does not exist).
    double startOfDay(double t) const;
    // Calendar days from a's day to b's day (negative when b's day comes first).
    int daysBetween(double a, double b) const;

private:
    std::unique_ptr<icu::Calendar> make(double t) const;

    std::string timeZone_;
    std::unique_ptr<icu::Calendar> prototype_;
};

}  // namespace core
