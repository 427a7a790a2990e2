#pragma once
// The rules that order and search a friends list: the letter a friend is filed under, the order
// of the letters, the order of names within a letter, and the local search that also tries the
// query spelt in the other alphabet. Pure functions; the list view and its tests share them.
#include <memory>
#include <string>
#include <vector>

class TamorUser;

namespace friend_sections {

// The "Important" section's index title.
inline constexpr const char* kImportantIndexTitle = "\u2606";
// The index entry that scrolls the list to its search bar.
inline constexpr const char* kSearchIndexTitle = "{search}";

// Lower case of the Latin and Cyrillic letters (Ё included); other characters stay.
std::string lower(const std::string& text);

// The letter a friend is filed under: the first character of the upper-cased last name when
// it is A to Z or А to Я; otherwise (other scripts, Ё, digits, no last name) "#".
std::string sectionKey(const std::string& lastName);

// Cyrillic (and any other non-Latin key) first, then A to Z, then "#".
bool friendSectionBefore(const std::string& a, const std::string& b);

// By "last first", lower-cased, as plain text.
bool friendNameBefore(const TamorUser& a, const TamorUser& b);

// The forms a query is tried in: as typed (lower-cased), then spelt in Cyrillic, then spelt in
// Latin; a spelling equal to the query or empty is left out.
std::vector<std::string> queryForms(const std::string& query);

// True when one of the forms occurs in the first name, the last name, "first last" or
// "last first" (all lower-cased).
bool matchesForms(const TamorUser& user, const std::vector<std::string>& forms);

}  // namespace friend_sections
