#include "platform/core/Log.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>

namespace core {
namespace {

LogLevel initialLevel() {
    const char* env = std::getenv("TAMOR_LOG");
    if (!env) return LogLevel::Info;
    if (!std::strcmp(env, "debug")) return LogLevel::Debug;
    if (!std::strcmp(env, "warning")) return LogLevel::Warning;
    if (!std::strcmp(env, "error")) return LogLevel::Error;
    return LogLevel::Info;
}

std::atomic<int> gLevel{static_cast<int>(initialLevel())};
std::atomic<LogSink> gSink{nullptr};
std::mutex gWriteMutex;

const char* levelName(LogLevel l) {
    switch (l) {
        case LogLevel::Debug: return "debug";
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "?";
}

}  // namespace

std::string escapeControlCharacters(std::string_view text) {
    static const char* hex = "0123456789abcdef";
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        // C1 controls are two bytes in UTF-8 (C2 80..C2 9F); some terminals obey them too.
        const bool c1 = c == 0xC2 && i + 1 < text.size() && static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                        static_cast<unsigned char>(text[i + 1]) <= 0x9F;
        if (c >= 0x20 && c != 0x7F && !c1) {
            out += static_cast<char>(c);
            continue;
        }
        const unsigned code = c1 ? static_cast<unsigned char>(text[++i]) : c;
        if (code == '\n') out += "\\n";
        else if (code == '\r') out += "\\r";
        else if (code == '\t') out += "\\t";
        else {
            out += c1 ? "\\u00" : "\\x";
            out += hex[code >> 4];
            out += hex[code & 15];
        }
    }
    return out;
}

void log(LogLevel level, std::string_view message) {
    // Messages carry outside text (a service's error, a track title): a line break or a
    // terminal escape in it must not forge or hide log lines.
    std::string line = escapeControlCharacters(message);
    if (LogSink sink = gSink.load()) sink(level, line);
    if (static_cast<int>(level) < gLevel.load()) return;
    std::lock_guard lock(gWriteMutex);
    std::fprintf(stderr, "tamor[%s] %s\n", levelName(level), line.c_str());
}

void setLogLevel(LogLevel level) { gLevel = static_cast<int>(level); }
LogLevel logLevel() { return static_cast<LogLevel>(gLevel.load()); }
void setLogSink(LogSink sink) { gSink = sink; }

std::string redactUrl(std::string_view url) {
    std::string_view s = url;
    if (auto cut = s.find_first_of("?#"); cut != std::string_view::npos) s = s.substr(0, cut);
    std::string out(s);
    // Drop "user:password@" from the authority.
    if (auto scheme = out.find("://"); scheme != std::string::npos) {
        size_t authStart = scheme + 3;
        size_t authEnd = out.find('/', authStart);
        if (authEnd == std::string::npos) authEnd = out.size();
        auto at = out.rfind('@', authEnd);
        if (at != std::string::npos && at >= authStart) out.erase(authStart, at + 1 - authStart);
    }
    return out;
}

}  // namespace core
