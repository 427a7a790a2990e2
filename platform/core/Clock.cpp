#include "platform/core/Clock.h"

#include <atomic>
#include <chrono>
#include <cmath>

namespace core {
namespace {

// NaN: not fixed.
std::atomic<double> gFixed{std::nan("")};

}  // namespace

double Clock::now() {
    double fixed = gFixed.load();
    if (!std::isnan(fixed)) return fixed;
    auto since = std::chrono::system_clock::now().time_since_epoch();
    return std::chrono::duration<double>(since).count();
}

void Clock::setNow(std::optional<double> secondsSince1970) {
    gFixed = secondsSince1970 && std::isfinite(*secondsSince1970) ? *secondsSince1970 : std::nan("");
}

void Clock::advance(double seconds) {
    double fixed = gFixed.load();
    while (!std::isnan(fixed) && !gFixed.compare_exchange_weak(fixed, fixed + seconds)) {
    }
}

}  // namespace core
