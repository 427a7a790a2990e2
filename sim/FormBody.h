#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace sim {

// One form-encoded body ("a=1&b=x%20y"), kept in the order it was sent: the signature is
// computed over that order.
struct FormBody {
    std::vector<std::pair<std::string, std::string>> pairs;  // decoded names and values

    // nullopt for a body that is not a form: a broken percent escape or a pair without a name.
    static std::optional<FormBody> parse(std::string_view raw);
    const std::string* find(std::string_view name) const;
    // The pairs as a JSON object of strings (a repeated name keeps its last value).
    core::Json toJson() const;
};

// Decodes %XX escapes only ('+' stays '+'), as the signature is computed. nullopt when an
// escape is broken.
std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace = false);

enum class SignatureCheck { Valid, Missing, Wrong };

// Checks the "sig" pair of a raw method body: it must be the last pair, and equal the MD5 of
// path + "?" + the percent-decoded body before it + secret.
SignatureCheck checkSignature(std::string_view path, std::string_view rawBody, std::string_view secret);

// The signature a client computes for a body (without its "&sig=" pair).
std::string signatureFor(std::string_view path, std::string_view unsignedBody, std::string_view secret);

}  // namespace sim
