#include "views/RelativeTime.h"

#include <algorithm>

#include "SDK/util/CountString.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "views/CalendarInfo.h"
#include "views/TimeFormatters.h"

namespace {

using core::Strings;

std::string formatted(double t, const char* patternKey) {
    return TimeFormatters::format(t, Strings::localized(patternKey));
}

// The short pattern's abbreviations ("17 janv.") read better without their dots.
std::string withoutDots(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '.'), text.end());
    return text;
}

// The start of today in the current calendar.
CalendarInfo& today(double now) {
    static CalendarInfo info;
    info.setCalendar(TimeFormatters::currentCalendar());
    info.setDate(now);
    info.moveToBeginningOfDay();
    return info;
}

}  // namespace

std::string RelativeTime::textForTime(double t, Variant variant) {
    return textForTime(t, core::Clock::now(), variant);
}

std::string RelativeTime::textForTime(double t, double now, Variant variant) {
    const double ago = now - t;
    if (variant == Variant::Full && ago < 0) return withoutDots(formatted(t, "WallTimeFormatShort"));
    if (ago < 3600) {
        // A moment a little ahead of this clock is "just now", never a negative count.
        const auto minutes = static_cast<std::int64_t>(std::max(0.0, ago) / 60);
        return CountString::getCountStringForNumber(TamorValue(minutes), Strings::localized("no minute"),
                                                    Strings::localized("1 minute"), Strings::localized("2 minute"),
                                                    Strings::localized("3 minute"));
    }
    if (ago < 7200) return Strings::localized("1 hour");
    if (ago < 10800) return Strings::localized("2 hour");
    if (ago < 14400) return Strings::localized("3 hour");

    CalendarInfo& day = today(now);
    const double dayStart = day.absoluteTimeSince1970();
    if (t >= dayStart) return formatted(t, "todayIn");
    // The day before is taken as exactly 24 hours, also across a change of the clock.
    if (t >= dayStart - 86400) return formatted(t, "yesterdayIn");
    if (variant != Variant::BoardList && day.calendar()->components(t).year == day.year())
        return withoutDots(formatted(t, "WallTimeFormatShort"));
    return formatted(t, "WallTimeFormat");
}
