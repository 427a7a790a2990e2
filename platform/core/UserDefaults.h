#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

// The settings: values under short keys, kept in one JSON file. Reads convert as the
// original platform did (a missing key reads as false / 0 / nullopt; "5" reads as 5 for an
// integer; a number reads as its text for a string). Registered defaults answer for keys
// that hold no value and are never written to the file.
//
// Changes are written a second after the last one (on the main run loop), at synchronize(),
// and when the object goes away (for standard(), at exit). A write replaces the file
// atomically, so a crash leaves either the old settings or the new ones. A file that cannot
// be parsed is moved aside as "<name>.corrupt" and the settings start empty.
//
// Thread-safe: one lock guards the values and the writes.
class UserDefaults : public std::enable_shared_from_this<UserDefaults> {
public:
    using Json = nlohmann::json;

    // "settings.json" in Paths::documents(), opened on first use.
    static std::shared_ptr<UserDefaults> standard();
    // Tests: puts defaults in place of the standard settings (nullptr: the next standard()
    // opens the documents folder's file again).
    static void setStandard(std::shared_ptr<UserDefaults> defaults);
    // Settings kept in the file at path (its folder must exist).
    static std::shared_ptr<UserDefaults> open(std::string path);

    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    const std::string& path() const { return path_; }

    // The stored value, else the registered default, else null.
    Json objectForKey(std::string_view key) const;
    // A string as it is, a number as its text; nullopt for anything else or nothing.
    std::optional<std::string> stringForKey(std::string_view key) const;
    bool boolForKey(std::string_view key) const;
    std::int64_t integerForKey(std::string_view key) const;
    double doubleForKey(std::string_view key) const;
    // The value when it is an array (or an object); else null.
    Json arrayForKey(std::string_view key) const;
    Json dictionaryForKey(std::string_view key) const;

    // A null value removes the key.
    void setObject(std::string_view key, Json value);
    void setString(std::string_view key, std::string value) { setObject(key, Json(std::move(value))); }
    void setBool(std::string_view key, bool value) { setObject(key, Json(value)); }
    void setInteger(std::string_view key, std::int64_t value) { setObject(key, Json(value)); }
    void setDouble(std::string_view key, double value) { setObject(key, Json(value)); }
    void removeObjectForKey(std::string_view key) { setObject(key, nullptr); }

    // Fallbacks for keys without a value (an object of key -> value; merged with earlier ones).
    void registerDefaults(const Json& defaults);

    // Writes pending changes now. False when the write failed (the old file then stays, and
    // the changes stay pending).
    bool synchronize();

private:
    explicit UserDefaults(std::string path);
    void load();
    const Json* find(std::string_view key) const;  // caller holds mutex_
    bool writeLocked();
    void scheduleWrite();

    const std::string path_;
    mutable std::mutex mutex_;
    Json values_ = Json::object();
    Json registered_ = Json::object();
    bool dirty_ = false;
    bool writeScheduled_ = false;
};

}  // namespace core
