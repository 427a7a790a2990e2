#pragma once
// The phone root. Its class methods serve every screen, on the tablet too where no phone root
// exists: the plural form of a count in the member's language, and the folders where files to
// upload and cached files are written.
#include <string>
#include <string_view>

#include "SDK/model/TamorValue.h"

class MainViewController {
public:
    // The text for none (not formatted) when count is empty or 0; otherwise the chosen form
    // with its one placeholder replaced by the count.
    static std::string getCountStringForNumberNoStringOneStringTwoStringThreeString(const TamorValue& count,
                                                                                    std::string_view noString,
                                                                                    std::string_view oneString,
                                                                                    std::string_view twoString,
                                                                                    std::string_view threeString);
    // The chosen form itself; the caller formats it.
    static std::string getCountStringForNumberNoFormatOneStringTwoStringThreeString(int count,
                                                                                    std::string_view oneString,
                                                                                    std::string_view twoString,
                                                                                    std::string_view threeString);
    static std::string defaultDocumentsPath();
    static std::string defaultCachePath();
};
