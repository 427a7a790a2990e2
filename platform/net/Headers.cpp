#include "platform/net/Headers.h"

#include <algorithm>
#include <cctype>

namespace net {

bool equalsIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
               return std::tolower(x) == std::tolower(y);
           });
}

void Headers::set(std::string_view name, std::string value) {
    for (auto& f : fields_) {
        if (equalsIgnoringCase(f.first, name)) {
            f.second = std::move(value);
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::move(value));
}

void Headers::add(std::string_view name, std::string_view value) {
    for (auto& f : fields_) {
        if (equalsIgnoringCase(f.first, name)) {
            f.second += ", ";
            f.second += value;
            return;
        }
    }
    fields_.emplace_back(std::string(name), std::string(value));
}

void Headers::remove(std::string_view name) {
    std::erase_if(fields_, [&](const Field& f) { return equalsIgnoringCase(f.first, name); });
}

std::optional<std::string> Headers::get(std::string_view name) const {
    for (auto& f : fields_)
        if (equalsIgnoringCase(f.first, name)) return f.second;
    return std::nullopt;
}

}  // namespace net
