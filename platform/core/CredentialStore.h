#pragma once
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include "platform/core/Error.h"

namespace core {

// The secure credential store: named secrets ("access_token", "secret", "user_id") in one
// file that only the owner may read (0600) inside a folder only the owner may enter (0700).
// Every change replaces the file atomically. Values never appear in a log line or an error
// text. Every call reads the file afresh, so two stores on one folder see each other's
// writes. Thread-safe.
class CredentialStore {
public:
    // The store in the "Credentials" folder of Paths::documents().
    static CredentialStore& standard();

    // A store kept in folder (created, 0700, when missing).
    explicit CredentialStore(std::string folder);
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    const std::string& filePath() const { return file_; }

    std::optional<std::string> get(std::string_view name) const;
    std::optional<Error> set(std::string_view name, std::string_view value);
    std::optional<Error> remove(std::string_view name);
    std::optional<Error> removeAll();

private:
    std::optional<Error> update(std::string_view name, const std::string* value);

    const std::string folder_;
    const std::string file_;
    mutable std::mutex mutex_;
};

}  // namespace core
