#pragma once
// The local search of the media lists: a query matches a title that contains it, ignoring the
// case of Latin and Cyrillic letters, or contains its transliteration either way (a Latin query
// finds a Cyrillic title and the reverse).
#include <string>
#include <vector>

class ListSearch {
public:
    explicit ListSearch(const std::string& query);
    bool empty() const { return needles_.empty(); }
    // An empty title matches nothing.
    bool matches(const std::string& title) const;
    // Lower case for the Latin and Cyrillic letters; other bytes stay.
    static std::string lower(std::string text);

private:
    std::vector<std::string> needles_;
};
