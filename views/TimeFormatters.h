#pragma once
// The current calendar and date formatters by pattern, made once and kept: building one costs
// far more than using it, and list cells format a time for every row. Each follows the default
// time zone and the preferred language in force when it is asked for. Main thread only.
#include <memory>
#include <string>

#include "platform/core/Calendar.h"
#include "platform/core/DateFormatter.h"

namespace TimeFormatters {

const core::DateFormatter& forPattern(const std::string& pattern);
// t written with the pattern.
std::string format(double t, const std::string& pattern);
// The user's current calendar, in the default time zone.
std::shared_ptr<const core::Calendar> currentCalendar();

}  // namespace TimeFormatters
