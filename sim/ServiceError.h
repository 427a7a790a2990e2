#pragma once
#include <stdexcept>
#include <string>

namespace sim {

// The error codes this service answers with inside its "error" object.
namespace errc {
constexpr int Unknown = 1;
constexpr int UnknownMethod = 3;
constexpr int BadSignature = 4;
constexpr int AuthFailed = 5;
constexpr int Internal = 10;
constexpr int CompileError = 12;
constexpr int RuntimeError = 13;
constexpr int CaptchaNeeded = 14;
constexpr int AccessDenied = 15;
constexpr int BadParameter = 100;
}  // namespace errc

// A method's refusal; the router turns it into {"error": {"error_code", "error_msg"}}.
struct ServiceError : std::runtime_error {
    ServiceError(int code, const std::string& message) : std::runtime_error(message), code(code) {}
    int code;
};

}  // namespace sim
