#include "platform/core/CredentialStore.h"

#include <cerrno>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "platform/core/AtomicFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace core {
namespace {

using Json = nlohmann::json;

// The items as an object; an absent file is an empty store. An unreadable or malformed one
// is reported (without its content) and read as empty, so a new login can replace it.
Json readItems(const std::string& file) {
    auto text = readWholeFile(file);
    if (!text) {
        if (errno != ENOENT) logWarning("cannot read the credential store");
        return Json::object();
    }
    auto parsed = jsonParse(*text);
    if (!parsed || !parsed->is_object()) {
        logWarning("the credential store was malformed; treating it as empty");
        return Json::object();
    }
    return std::move(*parsed);
}

}  // namespace

CredentialStore& CredentialStore::standard() {
    static CredentialStore store(Paths::documents() + "/Credentials");
    return store;
}

CredentialStore::CredentialStore(std::string folder)
    : folder_(std::move(folder)), file_(folder_ + "/credentials.json") {}

std::optional<std::string> CredentialStore::get(std::string_view name) const {
    std::lock_guard lock(mutex_);
    Json items = readItems(file_);
    if (auto value = jsonStringIf(items, name)) return value;
    return std::nullopt;
}

std::optional<Error> CredentialStore::set(std::string_view name, std::string_view value) {
    std::string v(value);
    return update(name, &v);
}

std::optional<Error> CredentialStore::remove(std::string_view name) { return update(name, nullptr); }

std::optional<Error> CredentialStore::removeAll() {
    std::lock_guard lock(mutex_);
    if (::unlink(file_.c_str()) != 0 && errno != ENOENT) {
        return Error(kCoreErrorDomain, errno, std::string("cannot clear the credential store: ") + std::strerror(errno));
    }
    return std::nullopt;
}

std::optional<Error> CredentialStore::update(std::string_view name, const std::string* value) {
    std::lock_guard lock(mutex_);
    if (!makeDirectories(folder_)) {
        return Error(kCoreErrorDomain, errno, std::string("cannot create the credential folder: ") + std::strerror(errno));
    }
    // An existing folder may have been made by someone else with a looser mode.
    chmod(folder_.c_str(), 0700);
    Json items = readItems(file_);
    if (value) items[std::string(name)] = *value;
    else if (items.erase(std::string(name)) == 0) return std::nullopt;
    return writeFileAtomically(file_, items.dump(-1, ' ', false, Json::error_handler_t::replace), 0600);
}

}  // namespace core
