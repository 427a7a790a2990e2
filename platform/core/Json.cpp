#include "platform/core/Json.h"

#include <charconv>
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace core {
namespace {

// Leading whitespace, optional sign, digits; stops at the first other character.
std::int64_t parseLeadingInt(std::string_view s) {
    size_t i = 0;
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n' || s[i] == '\r')) ++i;
    bool neg = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) neg = s[i++] == '-';
    unsigned long long acc = 0;
    bool overflow = false;
    for (; i < s.size() && s[i] >= '0' && s[i] <= '9'; ++i) {
        if (acc > (std::numeric_limits<unsigned long long>::max() - 9) / 10) overflow = true;
        else acc = acc * 10 + static_cast<unsigned>(s[i] - '0');
    }
    const auto maxPos = static_cast<unsigned long long>(std::numeric_limits<std::int64_t>::max());
    if (neg) {
        if (overflow || acc > maxPos + 1) return std::numeric_limits<std::int64_t>::min();
        return acc == maxPos + 1 ? std::numeric_limits<std::int64_t>::min() : -static_cast<std::int64_t>(acc);
    }
    if (overflow || acc > maxPos) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(acc);
}

double parseLeadingDouble(std::string_view s) {
    std::string copy(s);
    char* end = nullptr;
    double d = std::strtod(copy.c_str(), &end);
    if (end == copy.c_str() || !std::isfinite(d)) return 0;
    return d;
}

std::int64_t doubleToInt64(double d) {
    if (!std::isfinite(d)) return 0;
    if (d >= 9.2233720368547758e18) return std::numeric_limits<std::int64_t>::max();
    if (d <= -9.2233720368547758e18) return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(d);
}

}  // namespace

const Json* jsonFind(const Json& obj, std::string_view key) {
    if (!obj.is_object()) return nullptr;
    auto it = obj.find(key);
    return it == obj.end() ? nullptr : &*it;
}

bool jsonHas(const Json& obj, std::string_view key) { return jsonFind(obj, key) != nullptr; }

bool jsonHasValue(const Json& obj, std::string_view key) {
    const Json* v = jsonFind(obj, key);
    return v && !v->is_null();
}

std::int64_t jsonToInt64(const Json& v) {
    switch (v.type()) {
        case Json::value_t::number_integer: return v.get<std::int64_t>();
        case Json::value_t::number_unsigned: {
            auto u = v.get<std::uint64_t>();
            return u > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())
                       ? std::numeric_limits<std::int64_t>::max()
                       : static_cast<std::int64_t>(u);
        }
        case Json::value_t::number_float: return doubleToInt64(v.get<double>());
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: return parseLeadingInt(v.get_ref<const std::string&>());
        default: return 0;
    }
}

int jsonToInt(const Json& v) {
    std::int64_t x = jsonToInt64(v);
    if (x > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (x < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(x);
}

double jsonToDouble(const Json& v) {
    switch (v.type()) {
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned:
        case Json::value_t::number_float: return v.get<double>();
        case Json::value_t::boolean: return v.get<bool>() ? 1 : 0;
        case Json::value_t::string: return parseLeadingDouble(v.get_ref<const std::string&>());
        default: return 0;
    }
}

bool jsonToBool(const Json& v) {
    switch (v.type()) {
        case Json::value_t::boolean: return v.get<bool>();
        case Json::value_t::number_integer:
        case Json::value_t::number_unsigned: return jsonToInt64(v) != 0;
        case Json::value_t::number_float: return v.get<double>() != 0;
        case Json::value_t::string: {
            // "Y", "y", "T", "t" or a non-zero digit after optional spaces, sign and zeros.
            const auto& s = v.get_ref<const std::string&>();
            size_t i = 0;
            while (i < s.size() && (s[i] == ' ' || s[i] == '\t' || s[i] == '\n')) ++i;
            if (i < s.size() && (s[i] == 'Y' || s[i] == 'y' || s[i] == 'T' || s[i] == 't')) return true;
            if (i < s.size() && (s[i] == '+' || s[i] == '-')) ++i;
            while (i < s.size() && s[i] == '0') ++i;
            return i < s.size() && s[i] >= '1' && s[i] <= '9';
        }
        default: return false;
    }
}

std::string jsonToString(const Json& v) {
    switch (v.type()) {
        case Json::value_t::string: return v.get<std::string>();
        case Json::value_t::number_integer: return std::to_string(v.get<std::int64_t>());
        case Json::value_t::number_unsigned: return std::to_string(v.get<std::uint64_t>());
        case Json::value_t::number_float: {
            char buf[64];
            auto r = std::to_chars(buf, buf + sizeof buf, v.get<double>());
            return std::string(buf, r.ptr);
        }
        case Json::value_t::boolean: return v.get<bool>() ? "1" : "0";
        default: return {};
    }
}

std::int64_t jsonInt64(const Json& obj, std::string_view key, std::int64_t fallback) {
    const Json* v = jsonFind(obj, key);
    return v ? jsonToInt64(*v) : fallback;
}

int jsonInt(const Json& obj, std::string_view key, int fallback) {
    const Json* v = jsonFind(obj, key);
    return v ? jsonToInt(*v) : fallback;
}

double jsonDouble(const Json& obj, std::string_view key, double fallback) {
    const Json* v = jsonFind(obj, key);
    return v ? jsonToDouble(*v) : fallback;
}

bool jsonBool(const Json& obj, std::string_view key, bool fallback) {
    const Json* v = jsonFind(obj, key);
    return v ? jsonToBool(*v) : fallback;
}

std::string jsonString(const Json& obj, std::string_view key, std::string fallback) {
    const Json* v = jsonFind(obj, key);
    return v ? jsonToString(*v) : fallback;
}

std::optional<std::string> jsonStringIf(const Json& obj, std::string_view key) {
    const Json* v = jsonFind(obj, key);
    if (v && v->is_string()) return v->get<std::string>();
    return std::nullopt;
}

const Json* jsonArrayIf(const Json& obj, std::string_view key) {
    const Json* v = jsonFind(obj, key);
    return v && v->is_array() ? v : nullptr;
}

const Json* jsonObjectIf(const Json& obj, std::string_view key) {
    const Json* v = jsonFind(obj, key);
    return v && v->is_object() ? v : nullptr;
}

std::optional<std::int64_t> jsonNumberIf(const Json& obj, std::string_view key) {
    const Json* v = jsonFind(obj, key);
    if (!v) return std::nullopt;
    if (v->is_number()) return jsonToInt64(*v);
    if (v->is_string()) {
        const auto& s = v->get_ref<const std::string&>();
        size_t i = (!s.empty() && (s[0] == '-' || s[0] == '+')) ? 1 : 0;
        if (i < s.size() && s[i] >= '0' && s[i] <= '9') return jsonToInt64(*v);
    }
    return std::nullopt;
}

int jsonNestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit) return deepest;
        } else if (c == ']' || c == '}') {
            depth = std::max(0, depth - 1);
        }
    }
    return deepest;
}

namespace {

constexpr std::string_view kReplacementUtf8 = "\xEF\xBF\xBD";

// The length of the valid UTF-8 sequence at s[i], or 0 when it is not one.
std::size_t validSequenceAt(std::string_view s, std::size_t i) {
    const auto c = static_cast<unsigned char>(s[i]);
    std::size_t n;
    std::uint32_t cp;
    if (c < 0x80) return 1;
    if ((c & 0xE0) == 0xC0) n = 1, cp = c & 0x1F;
    else if ((c & 0xF0) == 0xE0) n = 2, cp = c & 0x0F;
    else if ((c & 0xF8) == 0xF0) n = 3, cp = c & 0x07;
    else return 0;
    if (i + n >= s.size()) return 0;
    for (std::size_t k = 1; k <= n; ++k) {
        const auto cc = static_cast<unsigned char>(s[i + k]);
        if ((cc & 0xC0) != 0x80) return 0;
        cp = (cp << 6) | (cc & 0x3F);
    }
    static constexpr std::uint32_t kMin[] = {0, 0x80, 0x800, 0x10000};
    if (cp < kMin[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    return n + 1;
}

// The code unit of a "\uXXXX" escape starting at s[i] (the backslash), or -1.
long escapedUnitAt(std::string_view s, std::size_t i) {
    if (i + 6 > s.size() || s[i] != '\\' || s[i + 1] != 'u') return -1;
    long unit = 0;
    for (std::size_t k = i + 2; k < i + 6; ++k) {
        const char h = s[k];
        int v = h >= '0' && h <= '9' ? h - '0' : h >= 'a' && h <= 'f' ? h - 'a' + 10 : h >= 'A' && h <= 'F' ? h - 'A' + 10 : -1;
        if (v < 0) return -1;
        unit = unit * 16 + v;
    }
    return unit;
}

}  // namespace

std::string jsonRepairText(std::string_view text) {
    std::string out;
    std::size_t copied = 0;  // text before this is in out already
    auto replace = [&](std::size_t from, std::size_t to, std::string_view with) {
        if (out.capacity() < text.size()) out.reserve(text.size() + 16);
        out.append(text.data() + copied, from - copied);
        out += with;
        copied = to;
    };
    bool inString = false;
    std::size_t i = 0;
    while (i < text.size()) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x80 && c != '"' && c != '\\') {
            ++i;  // the common case, copied with its run
            continue;
        }
        if (c == '"') {
            inString = !inString;
            ++i;
            continue;
        }
        if (c == '\\') {
            if (!inString) {
                ++i;
                continue;
            }
            const long unit = escapedUnitAt(text, i);
            if (unit >= 0xD800 && unit <= 0xDBFF) {
                const long low = escapedUnitAt(text, i + 6);
                if (low >= 0xDC00 && low <= 0xDFFF) i += 12;
                else {
                    replace(i, i + 6, "\\uFFFD");
                    i += 6;
                }
            } else if (unit >= 0xDC00 && unit <= 0xDFFF) {
                replace(i, i + 6, "\\uFFFD");
                i += 6;
            } else {
                // Any other escape is skipped whole, so an escaped quote or backslash is not misread.
                i += 2;
            }
            continue;
        }
        const std::size_t n = validSequenceAt(text, i);
        if (n == 0) {
            replace(i, i + 1, kReplacementUtf8);
            ++i;
        } else {
            i += n;
        }
    }
    if (copied == 0) return std::string(text);
    out.append(text.data() + copied, std::min(i, text.size()) - copied);
    return out;
}

std::optional<Json> jsonParse(std::string_view text) {
    if (jsonNestingDepth(text) > kJsonMaxDepth) return std::nullopt;
    Json j = Json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
    if (j.is_discarded()) return std::nullopt;
    return j;
}

}  // namespace core
