#include "media/ListSearch.h"

#include "SDK/util/TamorUtilities.h"

std::string ListSearch::lower(std::string s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 32);
        } else if (c == 0xD0 && i + 1 < s.size()) {
            auto d = static_cast<unsigned char>(s[i + 1]);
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
        } else if (c >= 0xC0) {
            // Other multi-byte letters stay as they are.
            while (i + 1 < s.size() && (static_cast<unsigned char>(s[i + 1]) & 0xC0) == 0x80) ++i;
        }
    }
    return s;
}

ListSearch::ListSearch(const std::string& query) {
    const std::string q = lower(query);
    if (q.empty()) return;
    needles_.push_back(q);
    for (bool toRus : {true, false}) {
        std::string t = lower(TamorUtilities::translitStringToRus(q, toRus));
        if (!t.empty() && t != q) needles_.push_back(t);
    }
}

bool ListSearch::matches(const std::string& title) const {
    if (title.empty()) return false;
    const std::string hay = lower(title);
    for (const auto& needle : needles_)
        if (hay.find(needle) != std::string::npos) return true;
    return false;
}
