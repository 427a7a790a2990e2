#include "platform/net/Response.h"

#include <algorithm>
#include <cctype>

namespace net {
namespace {
std::string trim(std::string_view s) {
    size_t b = 0, e = s.size();
    while (b < e && std::isspace(static_cast<unsigned char>(s[b]))) ++b;
    while (e > b && std::isspace(static_cast<unsigned char>(s[e - 1]))) --e;
    return std::string(s.substr(b, e - b));
}
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}
}  // namespace

void Response::parseContentType(std::string_view value) {
    auto semi = value.find(';');
    mimeType = lower(trim(value.substr(0, semi)));
    textEncodingName.clear();
    while (semi != std::string_view::npos) {
        value = value.substr(semi + 1);
        semi = value.find(';');
        std::string param = trim(value.substr(0, semi));
        auto eq = param.find('=');
        if (eq == std::string::npos || lower(trim(param.substr(0, eq))) != "charset") continue;
        std::string v = trim(param.substr(eq + 1));
        if (v.size() >= 2 && v.front() == '"' && v.back() == '"') v = v.substr(1, v.size() - 2);
        textEncodingName = lower(v);
    }
}

}  // namespace net
