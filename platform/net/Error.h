#pragma once
// Errors of URL loading: core's error type, the URL-loading domain and its codes, and the
// user-info keys the transport fills. Descriptions and user info never hold a URL's query (it
// may carry a token or a password): URLs go through core::redactUrl first.
#include "platform/core/Error.h"

namespace net {

using Error = core::Error;

inline constexpr const char* kURLErrorDomain = core::kUrlErrorDomain;
// The domain of local stream failures (the code is the errno value).
inline constexpr const char* kPOSIXErrorDomain = "posix";

inline constexpr const char* kFailingURLErrorKey = core::kErrorFailingUrlKey;
inline constexpr const char* kLocalizedRecoverySuggestionErrorKey = core::kErrorRecoverySuggestionKey;
inline constexpr const char* kLocalizedFailureReasonErrorKey = "failureReason";
// The library's own words on a failure, for diagnosis.
inline constexpr const char* kDebugDescriptionErrorKey = "debugDescription";

// Codes of the URL-loading domain.
namespace urlerr {
inline constexpr std::int64_t Unknown = core::UrlError::Unknown;
inline constexpr std::int64_t Cancelled = core::UrlError::Cancelled;
inline constexpr std::int64_t BadURL = core::UrlError::BadUrl;
inline constexpr std::int64_t TimedOut = core::UrlError::TimedOut;
inline constexpr std::int64_t UnsupportedURL = core::UrlError::UnsupportedUrl;
inline constexpr std::int64_t CannotFindHost = core::UrlError::CannotFindHost;
inline constexpr std::int64_t CannotConnectToHost = core::UrlError::CannotConnectToHost;
inline constexpr std::int64_t NetworkConnectionLost = core::UrlError::NetworkConnectionLost;
inline constexpr std::int64_t HTTPTooManyRedirects = -1007;
inline constexpr std::int64_t NotConnectedToInternet = core::UrlError::NotConnectedToInternet;
inline constexpr std::int64_t BadServerResponse = core::UrlError::BadServerResponse;
inline constexpr std::int64_t CannotDecodeRawData = -1015;
inline constexpr std::int64_t DataLengthExceedsMaximum = -1103;
inline constexpr std::int64_t CannotDecodeContentData = core::UrlError::CannotDecodeContentData;
inline constexpr std::int64_t RequestBodyStreamExhausted = -1021;
inline constexpr std::int64_t FileDoesNotExist = core::UrlError::FileDoesNotExist;
inline constexpr std::int64_t SecureConnectionFailed = -1200;
inline constexpr std::int64_t ServerCertificateUntrusted = -1202;
inline constexpr std::int64_t CannotWriteToFile = -3003;
}  // namespace urlerr

}  // namespace net
