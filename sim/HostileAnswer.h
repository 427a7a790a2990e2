#pragma once
// A broken or hostile answer the control API asked for ("hostile"), given in place of the next
// answers of one method or of the long poll: a chosen body, deep nesting, a huge size, a reset,
// a trickle, silence, or a status. Large bodies are generated as they are sent, never held.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "platform/core/Json.h"

namespace httplib {
struct Response;
}

namespace sim {

using core::Json;

struct HostileAnswer {
    std::string call;        // a method name, "longpoll", or empty for any method call
    int remaining = 1;
    int status = 200;
    std::string body;        // the body as given (used when no generator below applies)
    std::string contentType = "application/json; charset=utf-8";
    std::int64_t nestDepth = 0;   // > 0: {"response": [[[…]]]} (or {"a":{"a":…}}) this deep
    bool nestObjects = false;
    std::int64_t size = 0;        // > 0: {"response":{"text":"xxx…"}} of this many bytes
    bool reset = false;           // a body is promised and the connection closed without it
    double trickleSeconds = 0;    // > 0: the body comes a few bytes at a time over this long
    double silenceSeconds = 0;    // > 0: nothing is sent for this long, then the connection closes

    static std::optional<HostileAnswer> fromJson(const Json& j, std::string& error);

    // The body's length and its bytes from offset on (at most max of them).
    std::int64_t length() const;
    std::string piece(std::int64_t offset, std::int64_t max) const;

    // Fills res with this answer. waitOrStop(seconds) sleeps, answering false once the
    // simulator is stopping.
    void answer(httplib::Response& res, const std::function<bool(double)>& waitOrStop) const;
};

}  // namespace sim
