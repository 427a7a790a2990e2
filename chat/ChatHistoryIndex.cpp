#include "chat/ChatHistoryIndex.h"

#include <cstdio>
#include <ctime>

#include "SDK/model/TamorMessage.h"

std::string chatDayKey(double secondsSince1970) {
    std::time_t t = static_cast<std::time_t>(secondsSince1970);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    std::snprintf(buf, sizeof buf, "%d_%02d_%02d", tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday);
    return buf;
}

bool messageOrderComparator(const TamorMessage& a, const TamorMessage& b) {
    const bool byDate = a.mid.toInt64() <= 0 || b.mid.toInt64() <= 0 || a.ignoreMidSort || b.ignoreMidSort;
    if (byDate) return a.date.toDouble() < b.date.toDouble();
    return a.mid.toInt64() < b.mid.toInt64();
}
