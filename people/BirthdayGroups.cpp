#include "people/BirthdayGroups.h"

#include <algorithm>
#include <cctype>

#include "SDK/model/TamorUser.h"

namespace {

std::optional<int> digits(const std::string& part, std::size_t maxLength) {
    if (part.empty() || part.size() > maxLength) return std::nullopt;
    for (char c : part)
        if (!std::isdigit(static_cast<unsigned char>(c))) return std::nullopt;
    return std::stoi(part);
}

std::string dayKey(double t, const core::Calendar& calendar) {
    const core::DateComponents c = calendar.components(t);
    return std::to_string(c.day) + "." + std::to_string(c.month);
}

}  // namespace

std::optional<BirthDate> parseBirthDate(const std::string& bdate) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (true) {
        const std::size_t dot = bdate.find('.', at);
        parts.push_back(bdate.substr(at, dot == std::string::npos ? std::string::npos : dot - at));
        if (dot == std::string::npos) break;
        at = dot + 1;
    }
    if (parts.size() != 2 && parts.size() != 3) return std::nullopt;
    auto day = digits(parts[0], 2), month = digits(parts[1], 2);
    if (!day || !month || *day < 1 || *day > 31 || *month < 1 || *month > 12) return std::nullopt;
    BirthDate date{*day, *month, std::nullopt, parts[0] + "." + parts[1]};
    if (parts.size() == 3) {
        auto year = digits(parts[2], 4);
        if (!year || *year < 1) return std::nullopt;
        date.year = *year;
    }
    return date;
}

BirthdayGroups groupBirthdays(const BirthdayGroups::Users& friends, double now, const core::Calendar& calendar) {
    BirthdayGroups groups;
    const std::string today = dayKey(now, calendar), tomorrow = dayKey(now + 86400, calendar),
                      afterTomorrow = dayKey(now + 172800, calendar);
    const int year = calendar.components(now).year;
    for (const auto& user : friends) {
        if (!user || user->bdate.emptyText()) continue;
        auto date = parseBirthDate(user->bdate.toString());
        if (!date) continue;
        core::DateComponents c;
        c.year = year;
        c.month = date->month;
        c.day = date->day;
        auto thisYear = calendar.date(c);
        if (!thisYear) continue;
        user->bdateIntervalSort = now - *thisYear;
        if (date->key == today) groups.today.push_back(user);
        else if (date->key == tomorrow) groups.tomorrow.push_back(user);
        else if (date->key == afterTomorrow) groups.afterTomorrow.push_back(user);
        else groups.later.push_back(user);
    }
    // The birthdays still to come this year first, soonest first; then those already begun,
    // earliest in the year first. A stable sort by that key keeps friends who share a
    // birthday in list order.
    auto byNextBirthday = [](const std::shared_ptr<TamorUser>& a, const std::shared_ptr<TamorUser>& b) {
        const double x = a->bdateIntervalSort, y = b->bdateIntervalSort;
        const bool begunA = x >= 0, begunB = y >= 0;
        if (begunA != begunB) return !begunA;
        return x > y;
    };
    for (auto* group : {&groups.today, &groups.tomorrow, &groups.afterTomorrow, &groups.later})
        std::stable_sort(group->begin(), group->end(), byNextBirthday);
    return groups;
}

int ageAtNextBirthday(const BirthDate& date, double now, const core::Calendar& calendar) {
    if (!date.year) return 0;
    const core::DateComponents today = calendar.components(now);
    // A birthday already past this year comes next year; today's or a later one this year.
    const bool past = today.month > date.month || (today.month == date.month && today.day > date.day);
    return today.year - *date.year + (past ? 1 : 0);
}
