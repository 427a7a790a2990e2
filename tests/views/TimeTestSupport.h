#pragma once
// For suites that show times: a fixed clock in a time zone with summer time, and string tables
// of their own whose date patterns are short and tell the rules apart ("T" today, "Y"
// yesterday, a short date with dots, a long date with the year).
#include <gtest/gtest.h>

#include <fstream>

#include "platform/core/Calendar.h"
#include "platform/core/Clock.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "tests/support/TestSupport.h"

namespace testsupport {

class FixedTimeTest : public ::testing::Test {
protected:
    void SetUp() override {
        core::UserDefaults::setStandard(core::UserDefaults::open(tables_.str() + "/settings.json"));
        std::ofstream(tables_.str() + "/en.json") << R"({
            "no minute": "now", "1 minute": "%@ min", "2 minute": "%@ mins", "3 minute": "%@ mins!",
            "1 hour": "1h", "2 hour": "2h", "3 hour": "3h",
            "todayIn": "'T' HH:mm", "yesterdayIn": "'Y' HH:mm",
            "WallTimeFormatShort": "d.M. HH:mm", "WallTimeFormat": "d.M.yyyy",
            "Yesterday": "Yesterday", "Updated": "Updated",
            "Pull down": "Pull down", "Pull up": "Pull up", "Release down": "Release", "Loading": "Loading"})";
        std::ofstream(tables_.str() + "/ru.json") << R"({"1 minute": "%@ one", "2 minute": "%@ few", "3 minute": "%@ many"})";
        core::Strings::setTablesDir(tables_.str());
        core::Calendar::setDefaultTimeZone("Europe/Berlin");
    }
    void TearDown() override {
        core::Clock::setNow(std::nullopt);
        core::Calendar::setDefaultTimeZone("");
        core::Strings::setTablesDir("");
        core::UserDefaults::setStandard(nullptr);
    }
    // A wall-clock time in Berlin, as seconds since 1970.
    static double at(int year, int month, int day, int hour = 0, int minute = 0, int second = 0) {
        core::DateComponents c;
        c.year = year;
        c.month = month;
        c.day = day;
        c.hour = hour;
        c.minute = minute;
        c.second = second;
        return *core::Calendar("Europe/Berlin").date(c);
    }

    TempDir tables_;
};

}  // namespace testsupport
