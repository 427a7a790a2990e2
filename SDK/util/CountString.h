#pragma once
// The plural form of a count in the member's language: the model's generated texts and the
// screens' counters ("3 photos", "5 minutes ago") choose their form here. Russian has three
// forms (one, few, many); every other language two (one, other).
#include <string>
#include <string_view>

#include "SDK/model/TamorValue.h"

class CountString {
public:
    // The text for none, unformatted, when the count is empty or 0; otherwise the chosen pattern
    // with its one "%@" replaced by the count.
    static std::string getCountStringForNumber(const TamorValue& count, std::string_view noString,
                                               std::string_view oneString, std::string_view twoString,
                                               std::string_view threeString);
    // The chosen pattern itself, for a caller that formats it.
    static std::string getCountStringForNumberNoFormat(int count, std::string_view oneString,
                                                       std::string_view twoString, std::string_view threeString);
    // The form for a count: 1 (one), 2 (few) or 3 (many); the languages with two forms use 1 and 2.
    static int formForCount(int count, bool threeForms);
};
