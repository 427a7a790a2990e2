#include "views/TimeFormatters.h"

#include <map>

#include "platform/core/Calendar.h"
#include "platform/core/Strings.h"

namespace TimeFormatters {

const core::DateFormatter& forPattern(const std::string& pattern) {
    static std::map<std::string, core::DateFormatter> formatters;
    const std::string zone = core::Calendar::defaultTimeZone();
    const std::string language = core::Strings::preferredLanguage();
    std::string key = zone + '\n' + language + '\n' + pattern;
    auto it = formatters.find(key);
    if (it == formatters.end()) it = formatters.emplace(key, core::DateFormatter(pattern, language, zone)).first;
    return it->second;
}

std::shared_ptr<const core::Calendar> currentCalendar() {
    static std::shared_ptr<const core::Calendar> calendar;
    const std::string zone = core::Calendar::defaultTimeZone();
    if (!calendar || calendar->timeZone() != zone) calendar = std::make_shared<core::Calendar>(zone);
    return calendar;
}

std::string format(double t, const std::string& pattern) { return forPattern(pattern).format(t); }

}  // namespace TimeFormatters
