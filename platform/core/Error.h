#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

namespace core {

// Errors of URL loading (connections, time-outs, unreachable hosts). Transport failures keep
// this domain and these codes all the way up to the caller.
inline constexpr const char* kUrlErrorDomain = "URLErrorDomain";
// The system's own transport errors (unacceptable status or content type, unreadable file part).
inline constexpr const char* kTamorNetworkingErrorDomain = "com.tamor.networking.error";
// Errors of this platform layer itself (files, settings, patterns).
inline constexpr const char* kCoreErrorDomain = "core";

namespace UrlError {
inline constexpr std::int64_t Unknown = -1;
inline constexpr std::int64_t Cancelled = -999;
inline constexpr std::int64_t BadUrl = -1000;
inline constexpr std::int64_t TimedOut = -1001;
inline constexpr std::int64_t UnsupportedUrl = -1002;
inline constexpr std::int64_t CannotFindHost = -1003;
inline constexpr std::int64_t CannotConnectToHost = -1004;
inline constexpr std::int64_t NetworkConnectionLost = -1005;
inline constexpr std::int64_t NotConnectedToInternet = -1009;
inline constexpr std::int64_t BadServerResponse = -1011;
inline constexpr std::int64_t CannotDecodeContentData = -1016;
inline constexpr std::int64_t FileDoesNotExist = -1100;
}  // namespace UrlError

// Well-known user-info keys.
inline constexpr const char* kErrorFailingUrlKey = "failingURL";
inline constexpr const char* kErrorRecoverySuggestionKey = "recoverySuggestion";

// What went wrong, for the caller to inspect. Copyable and cheap; the underlying error is
// shared. Never put a secret in any field: errors end up in logs and alerts.
class Error {
public:
    Error() = default;
    Error(std::string domain, std::int64_t code, std::string localizedDescription = {},
          nlohmann::json userInfo = nullptr, std::shared_ptr<const Error> underlying = nullptr);

    const std::string& domain() const { return domain_; }
    std::int64_t code() const { return code_; }
    // The description given at creation, or a generic sentence naming domain and code.
    std::string localizedDescription() const;
    // Null when there is none.
    const nlohmann::json& userInfo() const { return userInfo_; }
    // The user-info string under key, or "" when absent or not a string.
    std::string userInfoString(const std::string& key) const;
    const std::shared_ptr<const Error>& underlying() const { return underlying_; }

    bool is(std::string_view domain, std::int64_t code) const { return domain_ == domain && code_ == code; }
    // One line for a log: domain, code and description (user info is left out: it may hold
    // URLs with tokens).
    std::string description() const;

private:
    std::string domain_;
    std::int64_t code_ = 0;
    std::string description_;
    nlohmann::json userInfo_;
    std::shared_ptr<const Error> underlying_;
};

}  // namespace core
