#include "shell/MainViewController.h"

#include "SDK/util/CountString.h"
#include "platform/core/Paths.h"

std::string MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
    const TamorValue& count, std::string_view noString, std::string_view oneString, std::string_view twoString,
    std::string_view threeString) {
    return CountString::getCountStringForNumber(count, noString, oneString, twoString, threeString);
}

std::string MainViewController::getCountStringForNumberNoFormatOneStringTwoStringThreeString(
    int count, std::string_view oneString, std::string_view twoString, std::string_view threeString) {
    return CountString::getCountStringForNumberNoFormat(count, oneString, twoString, threeString);
}

std::string MainViewController::defaultDocumentsPath() { return core::Paths::documents(); }

std::string MainViewController::defaultCachePath() { return core::Paths::caches(); }
