#include "sim/Params.h"

#include <cctype>

#include "sim/ServiceError.h"

namespace sim {
namespace {

std::optional<std::int64_t> parseInteger(const Json& v) {
    if (v.is_number_integer() || v.is_number_unsigned()) return core::jsonToInt64(v);
    if (v.is_number_float()) return core::jsonToInt64(v);
    if (v.is_boolean()) return v.get<bool>() ? 1 : 0;
    if (!v.is_string()) return std::nullopt;
    const std::string& s = v.get_ref<const std::string&>();
    size_t i = 0;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    size_t start = i;
    if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
    size_t digits = i;
    while (i < s.size() && std::isdigit(static_cast<unsigned char>(s[i]))) ++i;
    if (i == digits) return std::nullopt;
    while (i < s.size() && std::isspace(static_cast<unsigned char>(s[i]))) ++i;
    if (i != s.size()) return std::nullopt;
    return core::jsonToInt64(Json(s.substr(start)));
}

void collectIds(const Json& v, const std::string& name, std::vector<std::int64_t>& out) {
    if (v.is_array()) {
        for (const auto& e : v) collectIds(e, name, out);
        return;
    }
    if (v.is_string()) {
        const std::string& s = v.get_ref<const std::string&>();
        size_t pos = 0;
        while (pos <= s.size()) {
            size_t comma = s.find(',', pos);
            std::string part = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
            bool blank = part.find_first_not_of(" \t") == std::string::npos;
            if (!blank) {
                auto id = parseInteger(Json(part));
                if (!id) throw ServiceError(errc::BadParameter, "Invalid parameter: " + name);
                out.push_back(*id);
            }
            if (comma == std::string::npos) break;
            pos = comma + 1;
        }
        return;
    }
    if (v.is_null() || v.is_boolean()) return;  // a failed script call plucks to false or null
    auto id = parseInteger(v);
    if (!id) throw ServiceError(errc::BadParameter, "Invalid parameter: " + name);
    out.push_back(*id);
}

}  // namespace

bool Params::has(const std::string& name) const { return core::jsonHasValue(values_, name); }

std::string Params::str(const std::string& name, const std::string& fallback) const {
    const Json* v = core::jsonFind(values_, name);
    if (!v || v->is_null()) return fallback;
    if (v->is_string()) return v->get<std::string>();
    if (v->is_array() || v->is_object()) return v->dump();
    return core::jsonToString(*v);
}

std::optional<std::int64_t> Params::optInteger(const std::string& name) const {
    const Json* v = core::jsonFind(values_, name);
    if (!v || v->is_null()) return std::nullopt;
    if (v->is_string() && v->get_ref<const std::string&>().empty()) return std::nullopt;
    auto n = parseInteger(*v);
    if (!n) throw ServiceError(errc::BadParameter, "Invalid parameter: " + name + " must be a number");
    return n;
}

std::int64_t Params::integer(const std::string& name, std::int64_t fallback) const {
    return optInteger(name).value_or(fallback);
}

std::int64_t Params::required(const std::string& name) const {
    auto n = optInteger(name);
    if (!n) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: " + name + " is undefined");
    return *n;
}

std::vector<std::int64_t> Params::idList(const std::string& name) const {
    std::vector<std::int64_t> out;
    if (const Json* v = core::jsonFind(values_, name)) collectIds(*v, name, out);
    return out;
}

std::vector<std::string> Params::words(const std::string& name) const {
    std::vector<std::string> out;
    std::string s = str(name);
    size_t pos = 0;
    while (pos <= s.size()) {
        size_t comma = s.find(',', pos);
        std::string w = s.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        auto b = w.find_first_not_of(" \t");
        auto e = w.find_last_not_of(" \t");
        if (b != std::string::npos) out.push_back(w.substr(b, e - b + 1));
        if (comma == std::string::npos) break;
        pos = comma + 1;
    }
    return out;
}

}  // namespace sim
