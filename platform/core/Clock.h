#pragma once
#include <optional>

namespace core {

// Wall-clock time as seconds since 1970 (UTC), which is how every date in the system is
// kept. Tests fix it (and move it) so that relative times and day boundaries are exact.
class Clock {
public:
    static double now();
    // A fixed time that now() answers from then on; nullopt returns to the system clock.
    static void setNow(std::optional<double> secondsSince1970);
    // Moves a fixed time forward (no effect on the system clock).
    static void advance(double seconds);
};

}  // namespace core
