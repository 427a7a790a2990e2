#include "platform/core/DateFormatter.h"

#include <atomic>
#include <mutex>

#include <unicode/dtfmtsym.h>
#include <unicode/dtptngen.h>
#include <unicode/smpdtfmt.h>
#include <unicode/timezone.h>

#include "platform/core/Calendar.h"
#include "platform/core/Strings.h"

namespace core {
namespace {

// -1 unset, 0 twelve hours, 1 twenty-four hours.
std::atomic<int> gPreference{-1};

std::string utf8(const icu::UnicodeString& s) {
    std::string out;
    s.toUTF8String(out);
    return out;
}

icu::Locale localeFor(const std::string& locale) {
    return icu::Locale(locale.empty() ? Strings::preferredLanguage().c_str() : locale.c_str());
}

// Whether the pattern's hour field counts to 24 (nullopt when it has none). Quoted text is
// literal and skipped.
std::optional<bool> patternUses24Hours(const icu::UnicodeString& pattern) {
    bool quoted = false;
    for (int32_t i = 0; i < pattern.length(); ++i) {
        char16_t c = pattern[i];
        if (c == u'\'') quoted = !quoted;
        else if (!quoted && (c == u'H' || c == u'k')) return true;
        else if (!quoted && (c == u'h' || c == u'K')) return false;
    }
    return std::nullopt;
}

// The same fields as pattern, with the hour on the wanted clock, as the locale writes it.
std::optional<icu::UnicodeString> withHourCycle(const icu::UnicodeString& pattern, const icu::Locale& locale,
                                                bool uses24Hours) {
    UErrorCode status = U_ZERO_ERROR;
    icu::UnicodeString skeleton = icu::DateTimePatternGenerator::staticGetSkeleton(pattern, status);
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString adjusted;
    for (int32_t i = 0; i < skeleton.length(); ++i) {
        char16_t c = skeleton[i];
        if (c == u'a' || c == u'b' || c == u'B') continue;
        if (c == u'H' || c == u'k' || c == u'h' || c == u'K') c = uses24Hours ? u'H' : u'h';
        adjusted += c;
    }
    std::unique_ptr<icu::DateTimePatternGenerator> generator(
        icu::DateTimePatternGenerator::createInstance(locale, status));
    if (U_FAILURE(status)) return std::nullopt;
    icu::UnicodeString best = generator->getBestPattern(adjusted, status);
    if (U_FAILURE(status)) return std::nullopt;
    return best;
}

icu::DateFormat::EStyle icuStyle(DateFormatter::Style s) {
    switch (s) {
        case DateFormatter::Style::None: return icu::DateFormat::kNone;
        case DateFormatter::Style::Short: return icu::DateFormat::kShort;
        case DateFormatter::Style::Medium: return icu::DateFormat::kMedium;
        case DateFormatter::Style::Long: return icu::DateFormat::kLong;
        case DateFormatter::Style::Full: return icu::DateFormat::kFull;
    }
    return icu::DateFormat::kNone;
}

icu::UnicodeString stylePattern(DateFormatter::Style date, DateFormatter::Style time, const icu::Locale& locale) {
    if (date == DateFormatter::Style::None && time == DateFormatter::Style::None) return {};
    std::unique_ptr<icu::DateFormat> f(icu::DateFormat::createDateTimeInstance(icuStyle(date), icuStyle(time), locale));
    icu::UnicodeString pattern;
    if (auto* simple = dynamic_cast<icu::SimpleDateFormat*>(f.get())) simple->toPattern(pattern);
    return pattern;
}

}  // namespace

struct DateFormatter::Impl {
    std::mutex mutex;
    std::unique_ptr<icu::SimpleDateFormat> format;
};

DateFormatter::DateFormatter(const std::string& pattern, const std::string& locale, const std::string& timeZone)
    : impl_(std::make_unique<Impl>()) {
    UErrorCode status = U_ZERO_ERROR;
    auto f = std::make_unique<icu::SimpleDateFormat>(icu::UnicodeString::fromUTF8(pattern), localeFor(locale), status);
    if (U_FAILURE(status)) return;
    std::string zone = timeZone.empty() ? Calendar::defaultTimeZone() : timeZone;
    f->adoptTimeZone(icu::TimeZone::createTimeZone(icu::UnicodeString::fromUTF8(zone)));
    f->setLenient(false);
    // Unknown pattern letters surface only when formatting; try once so isValid() tells.
    icu::UnicodeString probe;
    f->format(0.0, probe, nullptr, status);
    if (U_FAILURE(status)) return;
    impl_->format = std::move(f);
}

DateFormatter DateFormatter::withStyles(Style date, Style time, const std::string& locale, const std::string& timeZone) {
    icu::Locale loc = localeFor(locale);
    icu::UnicodeString pattern = stylePattern(date, time, loc);
    int preference = gPreference.load();
    if (time != Style::None && preference >= 0) {
        auto has24 = patternUses24Hours(pattern);
        if (has24 && *has24 != (preference == 1)) {
            if (auto adjusted = withHourCycle(pattern, loc, preference == 1)) pattern = *adjusted;
        }
    }
    return DateFormatter(utf8(pattern), loc.getName(), timeZone);
}

DateFormatter::~DateFormatter() = default;
DateFormatter::DateFormatter(DateFormatter&&) noexcept = default;
DateFormatter& DateFormatter::operator=(DateFormatter&&) noexcept = default;

bool DateFormatter::isValid() const { return impl_ && impl_->format; }

std::string DateFormatter::pattern() const {
    if (!isValid()) return {};
    std::lock_guard lock(impl_->mutex);
    icu::UnicodeString p;
    impl_->format->toPattern(p);
    return utf8(p);
}

std::string DateFormatter::format(double t) const {
    if (!isValid()) return {};
    std::lock_guard lock(impl_->mutex);
    icu::UnicodeString out;
    impl_->format->format(t * 1000.0, out);
    return utf8(out);
}

std::optional<double> DateFormatter::parse(std::string_view text) const {
    if (!isValid()) return std::nullopt;
    icu::UnicodeString in = icu::UnicodeString::fromUTF8(icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
    std::lock_guard lock(impl_->mutex);
    icu::ParsePosition pos(0);
    UDate d = impl_->format->parse(in, pos);
    if (pos.getErrorIndex() >= 0 || pos.getIndex() != in.length()) return std::nullopt;
    return d / 1000.0;
}

std::string DateFormatter::amPmSymbol(int index) const {
    if (!isValid()) return {};
    std::lock_guard lock(impl_->mutex);
    int32_t count = 0;
    const icu::UnicodeString* symbols = impl_->format->getDateFormatSymbols()->getAmPmStrings(count);
    return index < count ? utf8(symbols[index]) : std::string();
}

bool uses24HourClock(const std::string& locale) {
    int preference = gPreference.load();
    if (preference >= 0) return preference == 1;
    auto has24 = patternUses24Hours(stylePattern(DateFormatter::Style::None, DateFormatter::Style::Short, localeFor(locale)));
    return has24.value_or(true);
}

void setUses24HourClockPreference(std::optional<bool> uses24Hours) {
    gPreference = uses24Hours ? (*uses24Hours ? 1 : 0) : -1;
}

}  // namespace core
