#pragma once
#include <string>
#include <string_view>

namespace core {

// User-visible texts by key, from the string tables <language>.json in the resources'
// "strings" folder. A key is looked up in the preferred language's table, then in English;
// a key found in neither shows as the key itself. Thread-safe; tables load on first use.
class Strings {
public:
    static std::string localized(std::string_view key);

    // The preferred language: the setting "language" ("en" when unset or not a plain
    // language tag). The plural rule and the default locale of dates follow it.
    static std::string preferredLanguage();
    static void setPreferredLanguage(const std::string& language);

    // Tests: tables from another folder (empty: the resources' own). Drops loaded tables.
    static void setTablesDir(const std::string& dir);
};

}  // namespace core
