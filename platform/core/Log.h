#pragma once
#include <string>
#include <string_view>

namespace core {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

// A few diagnostic lines on standard error. Never pass a secret; pass URLs through redactUrl.
// Control characters in a message are written escaped ("\n", "\x1b"), so each message stays
// one line whatever outside text it carries.
void log(LogLevel level, std::string_view message);
inline void logInfo(std::string_view m) { log(LogLevel::Info, m); }
inline void logWarning(std::string_view m) { log(LogLevel::Warning, m); }
inline void logError(std::string_view m) { log(LogLevel::Error, m); }

// Lines below this level are dropped (default Info; TAMOR_LOG=debug|info|warning|error).
void setLogLevel(LogLevel level);
LogLevel logLevel();

// Tests capture what would be written: every line passes through the sink too when set.
using LogSink = void (*)(LogLevel, const std::string&);
void setLogSink(LogSink sink);

// text with every C0 and C1 control character and DEL written as an escape.
std::string escapeControlCharacters(std::string_view text);

// A URL fit for a log or an error text: query and fragment removed (they may carry tokens,
// passwords or client secrets), user info removed.
std::string redactUrl(std::string_view url);

}  // namespace core
