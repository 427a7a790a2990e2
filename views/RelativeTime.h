#pragma once
// The short text for how long ago something happened, as lists show beside an item and the
// pull-to-refresh header under its state: minutes, then one to three hours, then a time of
// today or yesterday, then a date. Texts and date patterns are the string tables' ("no minute",
// "1 minute"..., "1 hour"..., "todayIn", "yesterdayIn", "WallTimeFormatShort", "WallTimeFormat").
// Main thread only.
#include <string>

class RelativeTime {
public:
    enum class Variant {
        // A moment still to come (clock skew) is written as a date of this year.
        Full,
        // A moment still to come reads as "no minute"; the refresh header and last-seen lines.
        WithoutFuture,
        // As WithoutFuture, but any day before yesterday is written with its year.
        BoardList,
    };

    // t and now in seconds since 1970; now is the clock's when not given.
    static std::string textForTime(double t, Variant variant = Variant::WithoutFuture);
    static std::string textForTime(double t, double now, Variant variant);
};
