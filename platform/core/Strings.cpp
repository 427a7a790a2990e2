#include "platform/core/Strings.h"

#include <algorithm>
#include <cerrno>
#include <map>
#include <mutex>

#include "platform/core/AtomicFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/UserDefaults.h"

namespace core {
namespace {

constexpr const char* kLanguageKey = "language";
constexpr const char* kFallbackLanguage = "en";

struct Tables {
    std::mutex mutex;
    std::string dir = std::string(TAMOR_RESOURCES_DIR) + "/strings";
    std::map<std::string, Json, std::less<>> loaded;
};

Tables& tables() {
    static Tables t;
    return t;
}

// The language names a file, so it is held to letters, digits, "-" and "_".
bool plainLanguageTag(std::string_view s) {
    return !s.empty() && s.size() <= 35 && std::all_of(s.begin(), s.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_';
    });
}

// Caller holds the mutex.
const Json& table(Tables& t, const std::string& language) {
    auto it = t.loaded.find(language);
    if (it != t.loaded.end()) return it->second;
    std::string path = t.dir + "/" + language + ".json";
    Json loaded = Json::object();
    if (auto text = readWholeFile(path)) {
        auto parsed = jsonParse(*text);
        if (parsed && parsed->is_object()) loaded = std::move(*parsed);
        else logWarning("the string table " + path + " is malformed");
    } else if (errno != ENOENT || language == kFallbackLanguage) {
        logWarning("cannot read the string table " + path);
    }
    return t.loaded.emplace(language, std::move(loaded)).first->second;
}

}  // namespace

std::string Strings::preferredLanguage() {
    auto language = UserDefaults::standard()->stringForKey(kLanguageKey);
    return language && plainLanguageTag(*language) ? *language : kFallbackLanguage;
}

void Strings::setPreferredLanguage(const std::string& language) {
    UserDefaults::standard()->setString(kLanguageKey, language);
}

std::string Strings::localized(std::string_view key) {
    std::string language = preferredLanguage();
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    if (auto text = jsonStringIf(table(t, language), key)) return *text;
    if (language != kFallbackLanguage) {
        if (auto text = jsonStringIf(table(t, kFallbackLanguage), key)) return *text;
    }
    return std::string(key);
}

void Strings::setTablesDir(const std::string& dir) {
    Tables& t = tables();
    std::lock_guard lock(t.mutex);
    t.dir = dir.empty() ? std::string(TAMOR_RESOURCES_DIR) + "/strings" : dir;
    t.loaded.clear();
}

}  // namespace core
