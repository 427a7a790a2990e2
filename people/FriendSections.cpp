#include "people/FriendSections.h"

#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"

namespace friend_sections {

namespace {

// The first code point of UTF-8 text (0 for empty text or a broken sequence).
char32_t firstCodePoint(const std::string& s) {
    if (s.empty()) return 0;
    const auto b0 = static_cast<unsigned char>(s[0]);
    if (b0 < 0x80) return b0;
    int extra = b0 >= 0xF0 ? 3 : b0 >= 0xE0 ? 2 : b0 >= 0xC0 ? 1 : -1;
    if (extra < 0 || s.size() < static_cast<std::size_t>(extra) + 1) return 0;
    char32_t cp = b0 & (0x3F >> extra);
    for (int i = 1; i <= extra; ++i) {
        const auto b = static_cast<unsigned char>(s[static_cast<std::size_t>(i)]);
        if ((b & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (b & 0x3F);
    }
    return cp;
}

std::string encode(char32_t cp) {
    std::string out;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
    return out;
}

bool isLatinCapital(const std::string& key) { return key.size() == 1 && key[0] >= 'A' && key[0] <= 'Z'; }

std::string nameKey(const TamorUser& u) { return lower(u.last_name.toString() + " " + u.first_name.toString()); }

}  // namespace

std::string lower(const std::string& text) {
    std::string s = text;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 32);
        } else if (c == 0xD0 && i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x90 && d <= 0x9F) {
                s[i + 1] = static_cast<char>(d + 0x20);  // А..П → а..п
            } else if (d >= 0xA0 && d <= 0xAF) {
                s[i] = static_cast<char>(0xD1);  // Р..Я → р..я
                s[i + 1] = static_cast<char>(d - 0x20);
            } else if (d == 0x81) {
                s[i] = static_cast<char>(0xD1);  // Ё → ё
                s[i + 1] = static_cast<char>(0x91);
            }
            ++i;
        }
    }
    return s;
}

std::string sectionKey(const std::string& lastName) {
    char32_t cp = firstCodePoint(lastName);
    if (cp >= 'a' && cp <= 'z') cp -= 32;
    if (cp >= 0x430 && cp <= 0x44F) cp -= 0x20;  // а..я → А..Я
    if (cp >= 'A' && cp <= 'Z') return std::string(1, static_cast<char>(cp));
    if (cp >= 0x410 && cp <= 0x42F) return encode(cp);
    return "#";
}

bool friendSectionBefore(const std::string& a, const std::string& b) {
    if (a == "#") return false;
    if (b == "#") return true;
    const bool latinA = isLatinCapital(a), latinB = isLatinCapital(b);
    if (latinA != latinB) return latinB;  // the non-Latin one first
    return a < b;
}

bool friendNameBefore(const TamorUser& a, const TamorUser& b) { return nameKey(a) < nameKey(b); }

std::vector<std::string> queryForms(const std::string& query) {
    const std::string q = lower(query);
    std::vector<std::string> forms{q};
    for (bool toRus : {true, false}) {
        const std::string spelt = TamorUtilities::translitStringToRus(q, toRus);
        if (!spelt.empty() && spelt != q) forms.push_back(spelt);
    }
    return forms;
}

bool matchesForms(const TamorUser& user, const std::vector<std::string>& forms) {
    const std::string fn = lower(user.first_name.toString());
    const std::string ln = lower(user.last_name.toString());
    const std::string texts[] = {fn, ln, fn + " " + ln, ln + " " + fn};
    for (const auto& form : forms)
        for (const auto& text : texts)
            if (text.find(form) != std::string::npos) return true;
    return false;
}

}  // namespace friend_sections
