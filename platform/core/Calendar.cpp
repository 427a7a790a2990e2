#include "platform/core/Calendar.h"

#include <cmath>
#include <mutex>

#include <unicode/gregocal.h>
#include <unicode/timezone.h>

#include "platform/core/Strings.h"

namespace core {
namespace {

std::mutex gZoneMutex;
std::string gDefaultZone;  // "" = the system's

std::string systemTimeZone() {
    std::unique_ptr<icu::TimeZone> zone(icu::TimeZone::detectHostTimeZone());
    icu::UnicodeString id;
    zone->getID(id);
    std::string out;
    id.toUTF8String(out);
    return out;
}

double toSeconds(UDate d) { return d / 1000.0; }
UDate toUDate(double seconds) { return seconds * 1000.0; }

}  // namespace

void Calendar::setDefaultTimeZone(const std::string& timeZone) {
    std::lock_guard lock(gZoneMutex);
    gDefaultZone = timeZone;
}

std::string Calendar::defaultTimeZone() {
    {
        std::lock_guard lock(gZoneMutex);
        if (!gDefaultZone.empty()) return gDefaultZone;
    }
    return systemTimeZone();
}

Calendar::Calendar(const std::string& timeZone, const std::string& locale)
    : timeZone_(timeZone.empty() ? defaultTimeZone() : timeZone) {
    std::string loc = locale.empty() ? Strings::preferredLanguage() : locale;
    UErrorCode status = U_ZERO_ERROR;
    auto* zone = icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(timeZone_));
    prototype_ = std::make_unique<icu::GregorianCalendar>(zone, icu::Locale(loc.c_str()), status);
    if (U_FAILURE(status)) {
        status = U_ZERO_ERROR;
        prototype_ = std::make_unique<icu::GregorianCalendar>(icu::TimeZone::getGMT()->clone(), status);
    }
    prototype_->setLenient(true);
}

Calendar::~Calendar() = default;

Calendar::Calendar(const Calendar& other)
    : timeZone_(other.timeZone_), prototype_(other.prototype_->clone()) {}

Calendar& Calendar::operator=(const Calendar& other) {
    if (this != &other) {
        timeZone_ = other.timeZone_;
        prototype_.reset(other.prototype_->clone());
    }
    return *this;
}

std::unique_ptr<icu::Calendar> Calendar::make(double t) const {
    std::unique_ptr<icu::Calendar> cal(prototype_->clone());
    UErrorCode status = U_ZERO_ERROR;
    cal->setTime(toUDate(t), status);
    return cal;
}

int Calendar::firstWeekday() const { return prototype_->getFirstDayOfWeek(); }

DateComponents Calendar::components(double t) const {
    auto cal = make(t);
    UErrorCode s = U_ZERO_ERROR;
    DateComponents c;
    c.year = cal->get(UCAL_YEAR, s);
    c.month = cal->get(UCAL_MONTH, s) + 1;
    c.day = cal->get(UCAL_DATE, s);
    c.hour = cal->get(UCAL_HOUR_OF_DAY, s);
    c.minute = cal->get(UCAL_MINUTE, s);
    c.second = cal->get(UCAL_SECOND, s);
    c.weekday = cal->get(UCAL_DAY_OF_WEEK, s);
    c.weekdayOrdinal = cal->get(UCAL_DOW_LOCAL, s);
    c.weekOfMonth = cal->get(UCAL_WEEK_OF_MONTH, s);
    c.daysInMonth = cal->getActualMaximum(UCAL_DATE, s);
    return c;
}

std::optional<double> Calendar::date(const DateComponents& c) const {
    std::unique_ptr<icu::Calendar> cal(prototype_->clone());
    cal->clear();
    cal->set(c.year, c.month - 1, c.day, c.hour, c.minute, c.second);
    UErrorCode status = U_ZERO_ERROR;
    UDate d = cal->getTime(status);
    if (U_FAILURE(status) || !std::isfinite(d)) return std::nullopt;
    return toSeconds(d);
}

double Calendar::adding(double t, Unit unit, int amount) const {
    auto cal = make(t);
    UErrorCode status = U_ZERO_ERROR;
    UCalendarDateFields field = unit == Unit::Day ? UCAL_DATE : unit == Unit::Month ? UCAL_MONTH : UCAL_YEAR;
    cal->add(field, amount, status);
    UDate d = cal->getTime(status);
    return U_FAILURE(status) ? t : toSeconds(d);
}

double Calendar::startOfDay(double t) const {
    auto cal = make(t);
    cal->set(UCAL_HOUR_OF_DAY, 0);
    cal->set(UCAL_MINUTE, 0);
    cal->set(UCAL_SECOND, 0);
    cal->set(UCAL_MILLISECOND, 0);
    UErrorCode status = U_ZERO_ERROR;
    UDate d = cal->getTime(status);
    return U_FAILURE(status) ? t : toSeconds(d);
}

int Calendar::daysBetween(double a, double b) const {
    auto cal = make(startOfDay(a));
    UErrorCode status = U_ZERO_ERROR;
    int days = cal->fieldDifference(toUDate(startOfDay(b)), UCAL_DATE, status);
    return U_FAILURE(status) ? 0 : days;
}

}  // namespace core
