#include "views/CalendarInfo.h"

#include "platform/core/Clock.h"
#include "platform/core/DateFormatter.h"
#include "views/TimeFormatters.h"

namespace {

int gRoundingRule = 2;
int gHourFormat = 4;

}  // namespace

CalendarInfo::CalendarInfo() : calendar_(TimeFormatters::currentCalendar()) { resetDateAndTimeToCurrent(); }

CalendarInfo CalendarInfo::calendarInfo() { return CalendarInfo(); }

CalendarInfo CalendarInfo::calendarInfoFromFB(std::string_view text) {
    CalendarInfo info;
    core::DateFormatter formatter("yyyy-MM-dd'T'HH:mm:ss", {}, info.timeZone());
    if (auto t = formatter.parse(text)) info.setDate(*t);
    return info;
}

int CalendarInfo::defaultRoundingRule() { return gRoundingRule; }
void CalendarInfo::setDefaultRoundingRule(int rule) { gRoundingRule = rule; }
int CalendarInfo::defaultHourFormat() { return gHourFormat; }
void CalendarInfo::setDefaultHourFormat(int format) { gHourFormat = format; }

void CalendarInfo::resetDateAndTimeToCurrent() { setDate(core::Clock::now()); }

core::DateComponents CalendarInfo::fields() const { return calendar_->components(absoluteTimeSince1970()); }

int CalendarInfo::dayOfWeek() const { return fields().weekdayOrdinal; }
int CalendarInfo::dayOfMonth() const { return fields().day; }
int CalendarInfo::month() const { return fields().month; }
int CalendarInfo::year() const { return fields().year; }
int CalendarInfo::hour() const { return fields().hour; }
int CalendarInfo::minute() const { return fields().minute; }
int CalendarInfo::second() const { return fields().second; }
int CalendarInfo::daysInMonth() const { return fields().daysInMonth; }
int CalendarInfo::weekOfMonth() const { return fields().weekOfMonth; }

int CalendarInfo::hourIn12HourFormat() const {
    int h = hour();
    if (h == 0) return 12;
    return h > 12 ? h - 12 : h;
}

void CalendarInfo::adjustDays(int n) {
    setDate(calendar_->adding(absoluteTimeSince1970(), core::Calendar::Unit::Day, n));
}

void CalendarInfo::adjustMonths(int n) {
    if (gRoundingRule == 4) {
        adjustDays(30 * n);
        return;
    }
    setDate(calendar_->adding(absoluteTimeSince1970(), core::Calendar::Unit::Month, n));
}

void CalendarInfo::adjustYears(int n) {
    setDate(calendar_->adding(absoluteTimeSince1970(), core::Calendar::Unit::Year, n));
}

void CalendarInfo::moveToDayAtMidnight(int day) {
    core::DateComponents c = fields();
    c.day = day;
    c.hour = c.minute = c.second = 0;
    if (auto t = calendar_->date(c)) setDate(*t);
}

void CalendarInfo::moveToBeginningOfDay() { moveToDayAtMidnight(dayOfMonth()); }
void CalendarInfo::moveToFirstDayOfMonth() { moveToDayAtMidnight(1); }
void CalendarInfo::moveToLastDayOfMonth() { moveToDayAtMidnight(daysInMonth()); }

void CalendarInfo::setCalendar(std::shared_ptr<const core::Calendar> calendar) {
    if (calendar) calendar_ = std::move(calendar);
}

void CalendarInfo::setTimeZone(const std::string& timeZone) {
    if (timeZone != calendar_->timeZone()) calendar_ = std::make_shared<core::Calendar>(timeZone);
}
