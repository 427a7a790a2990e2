#include "platform/core/UserDefaults.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>

#include "platform/core/AtomicFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"

namespace core {
namespace {

constexpr double kWriteDelaySeconds = 1.0;

std::mutex gStandardMutex;
std::shared_ptr<UserDefaults> gStandard;

// Temporary files of a write cut short by a crash; the settings file itself is intact.
void removeLeftovers(const std::string& path) {
    auto slash = path.find_last_of('/');
    std::string dir = slash == std::string::npos ? "." : path.substr(0, slash);
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    DIR* d = opendir(dir.c_str());
    if (!d) return;
    while (dirent* e = readdir(d)) {
        if (isAtomicWriteLeftover(e->d_name, name)) unlinkat(dirfd(d), e->d_name, 0);
    }
    closedir(d);
}

}  // namespace

std::shared_ptr<UserDefaults> UserDefaults::standard() {
    std::lock_guard lock(gStandardMutex);
    if (!gStandard) gStandard = open(Paths::documents() + "/settings.json");
    return gStandard;
}

void UserDefaults::setStandard(std::shared_ptr<UserDefaults> defaults) {
    std::shared_ptr<UserDefaults> old;
    {
        std::lock_guard lock(gStandardMutex);
        old = std::move(gStandard);
        gStandard = std::move(defaults);
    }
    // old is released (and written) outside the lock.
}

std::shared_ptr<UserDefaults> UserDefaults::open(std::string path) {
    std::shared_ptr<UserDefaults> d(new UserDefaults(std::move(path)));
    d->load();
    return d;
}

UserDefaults::UserDefaults(std::string path) : path_(std::move(path)) {}

UserDefaults::~UserDefaults() {
    std::lock_guard lock(mutex_);
    if (dirty_) writeLocked();
}

void UserDefaults::load() {
    std::lock_guard lock(mutex_);
    removeLeftovers(path_);
    auto text = readWholeFile(path_);
    if (!text) {
        if (errno != ENOENT) logWarning("cannot read the settings file " + path_);
        return;
    }
    auto parsed = jsonParse(*text);
    if (parsed && parsed->is_object()) {
        values_ = std::move(*parsed);
        return;
    }
    std::string aside = path_ + ".corrupt";
    std::rename(path_.c_str(), aside.c_str());
    logWarning("the settings file was unreadable; moved to " + aside + ", starting with empty settings");
}

const UserDefaults::Json* UserDefaults::find(std::string_view key) const {
    if (const Json* v = jsonFind(values_, key)) return v;
    return jsonFind(registered_, key);
}

UserDefaults::Json UserDefaults::objectForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v ? *v : Json();
}

std::optional<std::string> UserDefaults::stringForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    if (!v || !(v->is_string() || v->is_number() || v->is_boolean())) return std::nullopt;
    return jsonToString(*v);
}

bool UserDefaults::boolForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v && jsonToBool(*v);
}

std::int64_t UserDefaults::integerForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v ? jsonToInt64(*v) : 0;
}

double UserDefaults::doubleForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v ? jsonToDouble(*v) : 0;
}

UserDefaults::Json UserDefaults::arrayForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v && v->is_array() ? *v : Json();
}

UserDefaults::Json UserDefaults::dictionaryForKey(std::string_view key) const {
    std::lock_guard lock(mutex_);
    const Json* v = find(key);
    return v && v->is_object() ? *v : Json();
}

void UserDefaults::setObject(std::string_view key, Json value) {
    {
        std::lock_guard lock(mutex_);
        std::string k(key);
        if (value.is_null()) {
            if (values_.erase(k) == 0) return;
        } else {
            auto it = values_.find(k);
            if (it != values_.end() && *it == value) return;
            values_[k] = std::move(value);
        }
        dirty_ = true;
        if (writeScheduled_) return;
        writeScheduled_ = true;
    }
    scheduleWrite();
}

void UserDefaults::registerDefaults(const Json& defaults) {
    if (!defaults.is_object()) return;
    std::lock_guard lock(mutex_);
    for (auto it = defaults.begin(); it != defaults.end(); ++it) registered_[it.key()] = it.value();
}

bool UserDefaults::synchronize() {
    std::lock_guard lock(mutex_);
    return !dirty_ || writeLocked();
}

bool UserDefaults::writeLocked() {
    if (auto error = writeFileAtomically(path_, values_.dump(2, ' ', false, Json::error_handler_t::replace), 0600)) {
        logError("cannot write the settings: " + error->localizedDescription());
        return false;
    }
    dirty_ = false;
    return true;
}

void UserDefaults::scheduleWrite() {
    std::weak_ptr<UserDefaults> weak = weak_from_this();
    RunLoop::main().addTimer(kWriteDelaySeconds, 0, [weak] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->mutex_);
            self->writeScheduled_ = false;
        }
        self->synchronize();
    });
}

}  // namespace core
