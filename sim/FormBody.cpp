#include "sim/FormBody.h"

#include <algorithm>
#include <cctype>

#include "platform/core/Md5.h"

namespace sim {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

std::optional<std::string> percentDecode(std::string_view text, bool plusIsSpace) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (c == '%') {
            if (i + 2 >= text.size()) return std::nullopt;
            int hi = hexValue(text[i + 1]);
            int lo = hexValue(text[i + 2]);
            if (hi < 0 || lo < 0) return std::nullopt;
            out += static_cast<char>(hi * 16 + lo);
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

std::optional<FormBody> FormBody::parse(std::string_view raw) {
    FormBody body;
    size_t pos = 0;
    while (pos < raw.size()) {
        size_t amp = raw.find('&', pos);
        std::string_view pair = raw.substr(pos, amp == std::string_view::npos ? std::string_view::npos : amp - pos);
        pos = amp == std::string_view::npos ? raw.size() : amp + 1;
        if (pair.empty()) continue;  // "a=1&&b=2" or a trailing "&"
        size_t eq = pair.find('=');
        auto name = percentDecode(pair.substr(0, eq), true);
        auto value = percentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!name || !value || name->empty()) return std::nullopt;
        body.pairs.emplace_back(std::move(*name), std::move(*value));
    }
    return body;
}

const std::string* FormBody::find(std::string_view name) const {
    for (auto it = pairs.rbegin(); it != pairs.rend(); ++it)
        if (it->first == name) return &it->second;
    return nullptr;
}

core::Json FormBody::toJson() const {
    core::Json out = core::Json::object();
    for (const auto& [k, v] : pairs) out[k] = v;
    return out;
}

std::string signatureFor(std::string_view path, std::string_view unsignedBody, std::string_view secret) {
    std::string decoded = percentDecode(unsignedBody).value_or(std::string(unsignedBody));
    std::string text;
    text.reserve(path.size() + decoded.size() + secret.size() + 1);
    text.append(path).append("?").append(decoded).append(secret);
    return core::md5Hex(text);
}

SignatureCheck checkSignature(std::string_view path, std::string_view rawBody, std::string_view secret) {
    std::string_view signedPart;
    std::string_view sig;
    if (rawBody.substr(0, 4) == "sig=") {
        sig = rawBody.substr(4);
    } else {
        size_t at = rawBody.rfind("&sig=");
        if (at == std::string_view::npos) return SignatureCheck::Missing;
        signedPart = rawBody.substr(0, at);
        sig = rawBody.substr(at + 5);
    }
    if (sig.find('&') != std::string_view::npos) return SignatureCheck::Wrong;  // sig must come last
    if (sig.size() != 32) return SignatureCheck::Wrong;
    std::string given(sig);
    std::transform(given.begin(), given.end(), given.begin(), [](unsigned char c) { return std::tolower(c); });
    if (!percentDecode(signedPart)) return SignatureCheck::Wrong;
    return given == signatureFor(path, signedPart, secret) ? SignatureCheck::Valid : SignatureCheck::Wrong;
}

}  // namespace sim
