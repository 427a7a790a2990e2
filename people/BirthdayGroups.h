#pragma once
// Friends' birthdays grouped by when they come: today, tomorrow, the day after and later,
// each group in the order of the next birthdays (still to come this year, soonest first; then
// those already past, earliest in the year first). The days are those of the instants now,
// now + 24 h and now + 48 h in the calendar's time zone, compared by day and month as the
// birthday is written. A birthday that is not "day.month" or "day.month.year" in digits, with
// a day of 1 to 31 and a month of 1 to 12, is left out.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Calendar.h"

class TamorUser;

struct BirthDate {
    int day = 0, month = 0;
    std::optional<int> year;
    std::string key;  // day and month as written, "day.month"
};

// The parts of a birthday text, or nullopt when it is not one.
std::optional<BirthDate> parseBirthDate(const std::string& bdate);

struct BirthdayGroups {
    using Users = std::vector<std::shared_ptr<TamorUser>>;
    Users today, tomorrow, afterTomorrow, later;
};

// Writes each listed friend's bdateIntervalSort (now minus this year's birthday, seconds).
BirthdayGroups groupBirthdays(const BirthdayGroups::Users& friends, double now, const core::Calendar& calendar);

// The age a friend reaches on the next birthday counted from today: on the birthday itself
// the age just reached.
int ageAtNextBirthday(const BirthDate& date, double now, const core::Calendar& calendar);
