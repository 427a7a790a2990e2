#pragma once
// A broken or hostile answer the control API asked for ("hostile"), given in place of the next
// answers of one method, of the long poll, or of the pictures ("image"): a chosen body, deep
// nesting, a huge size, a GIF of many large frames, a reset, a trickle, silence, or a status.
// Large bodies are generated as they are sent, never held.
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
    std::int64_t gifFrames = 0;   // > 0: a GIF of this many full frames of gifSide x gifSide
    int gifSide = 0;
    std::string gifHead;          // made once: the GIF's header and screen, and one frame
    std::string gifFrame;
    // > 0: not an answer of its own, but the service's usual answer with every "text" in it
    // replaced by one of this many bytes without a break opportunity, of unbrokenKind: "letter"
    // (one letter repeated), "base64", or "link" (one long web address).
    std::int64_t unbroken = 0;
    std::string unbrokenKind = "letter";

    static std::optional<HostileAnswer> fromJson(const Json& j, std::string& error);

    // The body's length and its bytes from offset on (at most max of them).
    std::int64_t length() const;
    std::string piece(std::int64_t offset, std::int64_t max) const;

    // The text an unbroken answer puts in place of every text, and the rewrite of an answer.
    std::string unbrokenText() const;
    void rewriteTexts(Json& answer) const;

    // Fills res with this answer. waitOrStop(seconds) sleeps, answering false once the
    // simulator is stopping.
    void answer(httplib::Response& res, const std::function<bool(double)>& waitOrStop) const;
};

}  // namespace sim
