#pragma once
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace core {

// Formats and parses moments (seconds since 1970) with an ICU date pattern ("HH:mm",
// "d MMM", "d MMMM yyyy", quoted literals as in "'today at' HH:mm") or with the locale's
// own styles. Thread-safe; made once and kept, as formatters are costly to build.
class DateFormatter {
public:
    enum class Style { None, Short, Medium, Long, Full };

    // locale: "ru", "en_US"; "" for the preferred language. timeZone: "" for the calendar's
    // default.
    explicit DateFormatter(const std::string& pattern, const std::string& locale = {},
                           const std::string& timeZone = {});
    // The locale's format for the styles. A time style follows the 12-/24-hour preference.
    static DateFormatter withStyles(Style date, Style time, const std::string& locale = {},
                                    const std::string& timeZone = {});
    ~DateFormatter();
    DateFormatter(DateFormatter&&) noexcept;
    DateFormatter& operator=(DateFormatter&&) noexcept;

    // False when ICU rejected the pattern; format() then answers "" and parse() nullopt.
    bool isValid() const;
    std::string pattern() const;
    std::string format(double t) const;
    // Strict parse of the whole text; nullopt when it does not match the pattern.
    std::optional<double> parse(std::string_view text) const;
    std::string amSymbol() const { return amPmSymbol(0); }
    std::string pmSymbol() const { return amPmSymbol(1); }

private:
    struct Impl;
    std::string amPmSymbol(int index) const;
    std::unique_ptr<Impl> impl_;
};

// Whether times read on a 24-hour clock in the locale ("" for the preferred language): the
// locale's own custom unless tests or the program set a preference.
bool uses24HourClock(const std::string& locale = {});
void setUses24HourClockPreference(std::optional<bool> uses24Hours);

}  // namespace core
