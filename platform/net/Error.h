#pragma once
// An error as the URL-loading layer and the transport report it: a domain, a code, a text
// for people and machine-readable details. Descriptions and user info never hold a URL's
// query (it may carry a token or a password): pass URLs through core::redactUrl first.
#include <string>

#include <nlohmann/json.hpp>

namespace net {

struct Error {
    std::string domain;
    int code = 0;
    std::string localizedDescription;
    nlohmann::json userInfo = nlohmann::json::object();

    Error() = default;
    Error(std::string d, int c, std::string text, nlohmann::json info = nlohmann::json::object())
        : domain(std::move(d)), code(c), localizedDescription(std::move(text)), userInfo(std::move(info)) {}

    // One line for a log: domain, code and description.
    std::string description() const;
};

// The domain of every failure of URL loading.
inline constexpr const char* kURLErrorDomain = "NSURLErrorDomain";
// The domain of local stream failures (the code is the errno value).
inline constexpr const char* kPOSIXErrorDomain = "NSPOSIXErrorDomain";

// User-info keys.
inline constexpr const char* kFailingURLErrorKey = "NSErrorFailingURLKey";
inline constexpr const char* kLocalizedRecoverySuggestionErrorKey = "NSLocalizedRecoverySuggestion";
inline constexpr const char* kLocalizedFailureReasonErrorKey = "NSLocalizedFailureReason";

// Codes of the URL-loading domain.
namespace urlerr {
inline constexpr int Unknown = -1;
inline constexpr int Cancelled = -999;
inline constexpr int BadURL = -1000;
inline constexpr int TimedOut = -1001;
inline constexpr int UnsupportedURL = -1002;
inline constexpr int CannotFindHost = -1003;
inline constexpr int CannotConnectToHost = -1004;
inline constexpr int NetworkConnectionLost = -1005;
inline constexpr int HTTPTooManyRedirects = -1007;
inline constexpr int NotConnectedToInternet = -1009;
inline constexpr int BadServerResponse = -1011;
inline constexpr int UserCancelledAuthentication = -1012;
inline constexpr int ZeroByteResource = -1014;
inline constexpr int CannotDecodeRawData = -1015;
inline constexpr int CannotDecodeContentData = -1016;
inline constexpr int RequestBodyStreamExhausted = -1021;
inline constexpr int FileDoesNotExist = -1100;
inline constexpr int CannotWriteToFile = -3003;
inline constexpr int SecureConnectionFailed = -1200;
inline constexpr int ServerCertificateUntrusted = -1202;
}  // namespace urlerr

}  // namespace net
