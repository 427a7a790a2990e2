#pragma once
// Collects every log line written while it lives (the sink is process-wide, so one at a time).
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Log.h"

class LogCapture {
public:
    LogCapture() { core::setLogSink(&LogCapture::sink); }
    ~LogCapture() {
        core::setLogSink(nullptr);
        std::lock_guard lock(mutex());
        lines().clear();
    }
    std::vector<std::string> taken() const {
        std::lock_guard lock(mutex());
        return lines();
    }

private:
    static std::mutex& mutex() {
        static std::mutex m;
        return m;
    }
    static std::vector<std::string>& lines() {
        static std::vector<std::string> l;
        return l;
    }
    static void sink(core::LogLevel, const std::string& line) {
        std::lock_guard lock(mutex());
        lines().push_back(line);
    }
};
