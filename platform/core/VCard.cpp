#include "platform/core/VCard.h"

#include <algorithm>
#include <cctype>

namespace core {
namespace {

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

bool validUtf8(std::string_view s) {
    std::size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0 || (extra == 1 && c < 0xC2) || i + static_cast<std::size_t>(extra) >= s.size()) return false;
        for (int k = 1; k <= extra; ++k)
            if ((static_cast<unsigned char>(s[i + static_cast<std::size_t>(k)]) >> 6) != 0x2) return false;
        i += static_cast<std::size_t>(extra) + 1;
    }
    return true;
}

// Whether a property's head (its name and parameters, before the value) asks for
// quoted-printable, upper or lower case alike.
bool namesQuotedPrintable(std::string_view head) {
    constexpr std::string_view kWord = "QUOTED-PRINTABLE";
    if (head.size() < kWord.size()) return false;
    for (std::size_t at = 0; at + kWord.size() <= head.size(); ++at) {
        std::size_t k = 0;
        while (k < kWord.size() && std::toupper(static_cast<unsigned char>(head[at + k])) == kWord[k]) ++k;
        if (k == kWord.size()) return true;
    }
    return false;
}

// One logical line as its physical lines arrive. Where its value starts (the first ':' outside
// a quoted parameter value) and whether its head asks for quoted-printable are found once,
// scanning each byte a single time, so that a line of many continuations costs its length.
struct LogicalLine {
    std::string text;
    std::size_t scanned = 0;
    bool quoted = false;
    bool valueStarted = false;
    bool quotedPrintable = false;

    void append(std::string_view part) {
        text += part;
        while (!valueStarted && scanned < text.size()) {
            const char c = text[scanned];
            if (c == '"') quoted = !quoted;
            else if (c == ':' && !quoted) {
                valueStarted = true;
                quotedPrintable = namesQuotedPrintable(std::string_view(text).substr(0, scanned));
            }
            ++scanned;
        }
    }
    // A quoted-printable value ending in "=" goes on at the next physical line: the "=" is
    // dropped, and true answered.
    bool takeSoftBreak() {
        if (!valueStarted || !quotedPrintable || text.empty() || text.back() != '=') return false;
        text.pop_back();
        return true;
    }
};

// Physical lines joined into logical ones: a line that starts with a space or a tab continues
// the one before (folding); a quoted-printable value ending in "=" continues on the next line.
std::vector<std::string> logicalLines(std::string_view text) {
    std::vector<std::string> lines;
    LogicalLine current;
    bool open = false;
    bool softBreak = false;
    auto close = [&] {
        if (open) lines.push_back(std::move(current.text));
        current = LogicalLine{};
        open = false;
    };
    std::size_t at = 0;
    while (at <= text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (softBreak && open) {
            current.append(line);
        } else if (!line.empty() && (line.front() == ' ' || line.front() == '\t') && open) {
            current.append(line.substr(1));
        } else {
            close();
            current.append(line);
            open = true;
        }
        softBreak = current.takeSoftBreak();
        at = end + 1;
    }
    close();
    return lines;
}

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

std::optional<std::string> decodeQuotedPrintable(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] != '=') {
            out += value[i];
            continue;
        }
        if (i + 2 >= value.size()) return std::nullopt;
        const int hi = hexValue(value[i + 1]), lo = hexValue(value[i + 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out += static_cast<char>(hi * 16 + lo);
        i += 2;
    }
    return out;
}

std::string unescape(std::string_view value) {
    std::string out;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (value[i] == '\\' && i + 1 < value.size()) {
            const char next = value[++i];
            out += (next == 'n' || next == 'N') ? '\n' : next;
        } else {
            out += value[i];
        }
    }
    return out;
}

bool validName(std::string_view name) {
    return !name.empty() && std::all_of(name.begin(), name.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) || c == '-';
    });
}

struct Property {
    std::string name;    // upper case, group removed
    std::string params;  // upper case, the text between the name and ':'
    std::string value;
};

std::optional<Property> splitProperty(const std::string& line, std::string& error) {
    // The value starts at the first ':' outside a quoted parameter value.
    bool quoted = false;
    std::size_t colon = std::string::npos;
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '"') quoted = !quoted;
        else if (line[i] == ':' && !quoted) {
            colon = i;
            break;
        }
    }
    if (colon == std::string::npos) {
        error = "a line without a value: " + line.substr(0, 40);
        return std::nullopt;
    }
    std::string head = line.substr(0, colon);
    std::string params;
    if (auto semi = head.find(';'); semi != std::string::npos) {
        params = upper(head.substr(semi + 1));
        head.resize(semi);
    }
    if (auto dot = head.rfind('.'); dot != std::string::npos) head = head.substr(dot + 1);
    if (!validName(head)) {
        error = "a property without a readable name: " + line.substr(0, 40);
        return std::nullopt;
    }
    return Property{upper(head), std::move(params), line.substr(colon + 1)};
}

}  // namespace

std::optional<std::vector<VCardPerson>> parseVCards(std::string_view text, std::string& error) {
    if (text.size() >= 3 && text.substr(0, 3) == "\xEF\xBB\xBF") text.remove_prefix(3);
    if (!validUtf8(text)) {
        error = "the text is not UTF-8";
        return std::nullopt;
    }
    std::vector<VCardPerson> people;
    std::optional<VCardPerson> card;
    bool versioned = false;
    for (const std::string& line : logicalLines(text)) {
        if (line.find_first_not_of(" \t") == std::string::npos) continue;
        auto property = splitProperty(line, error);
        if (!property) return std::nullopt;
        const std::string value = property->value;
        if (property->name == "BEGIN") {
            if (upper(value) != "VCARD") {
                error = "an unknown block: " + value;
                return std::nullopt;
            }
            if (card) {
                error = "a card inside a card";
                return std::nullopt;
            }
            card.emplace();
            versioned = false;
            continue;
        }
        if (!card) {
            error = "a line outside a card: " + line.substr(0, 40);
            return std::nullopt;
        }
        if (property->name == "END") {
            if (upper(value) != "VCARD") {
                error = "an unknown block end: " + value;
                return std::nullopt;
            }
            if (!versioned) {
                error = "a card without a version";
                return std::nullopt;
            }
            people.push_back(std::move(*card));
            card.reset();
            continue;
        }
        std::string decoded = value;
        if (property->params.find("QUOTED-PRINTABLE") != std::string::npos) {
            auto qp = decodeQuotedPrintable(value);
            if (!qp || !validUtf8(*qp)) {
                error = "a quoted-printable value that cannot be decoded";
                return std::nullopt;
            }
            decoded = *qp;
        }
        if (property->name == "VERSION") {
            if (value != "2.1" && value != "3.0" && value != "4.0") {
                error = "an unknown vCard version: " + value;
                return std::nullopt;
            }
            versioned = true;
        } else if (property->name == "FN") {
            card->name = unescape(decoded);
        } else if (property->name == "TEL") {
            std::string phone = decoded;
            if (upper(phone.substr(0, 4)) == "TEL:") phone.erase(0, 4);
            if (!phone.empty()) card->phones.push_back(std::move(phone));
        }
    }
    if (card) {
        error = "a card that is never closed";
        return std::nullopt;
    }
    return people;
}

}  // namespace core
