#include "SDK/util/CountString.h"

#include "platform/core/Strings.h"

namespace {

bool threeFormLanguage() { return core::Strings::preferredLanguage() == "ru"; }

std::string_view pick(int form, std::string_view one, std::string_view two, std::string_view three) {
    return form == 1 ? one : form == 2 ? two : three;
}

}  // namespace

int CountString::formForCount(int n, bool threeForms) {
    if (!threeForms) return n == 1 ? 1 : 2;
    const int r100 = n % 100, r10 = n % 10;  // keep the sign, as the counts of the service do
    if (r100 >= 10 && r100 <= 20) return 3;
    if (r10 == 0) return 3;
    if (r10 == 1) return 1;
    if (r10 < 5) return 2;
    return 3;
}

std::string CountString::getCountStringForNumber(const TamorValue& count, std::string_view noString,
                                                 std::string_view oneString, std::string_view twoString,
                                                 std::string_view threeString) {
    const int n = count.toInt();
    if (n == 0) return std::string(noString);
    std::string text(pick(formForCount(n, threeFormLanguage()), oneString, twoString, threeString));
    if (auto at = text.find("%@"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

std::string CountString::getCountStringForNumberNoFormat(int count, std::string_view oneString,
                                                         std::string_view twoString, std::string_view threeString) {
    const bool three = threeFormLanguage();
    // Without a number shown, 0 and below read as the singular in the two-form languages.
    const int form = three ? formForCount(count, true) : (count <= 1 ? 1 : 2);
    return std::string(pick(form, oneString, twoString, threeString));
}
