#pragma once
// HTTP header fields in the order they were set; names compare without regard to case.
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

class Headers {
public:
    using Field = std::pair<std::string, std::string>;

    // Replaces the value of an existing field (keeping its place) or appends a new one.
    void set(std::string_view name, std::string value);
    // Appends a value to an existing field as "a, b" (how repeated answer headers combine).
    void add(std::string_view name, std::string_view value);
    void remove(std::string_view name);
    std::optional<std::string> get(std::string_view name) const;
    bool has(std::string_view name) const { return get(name).has_value(); }
    const std::vector<Field>& fields() const { return fields_; }
    bool empty() const { return fields_.empty(); }
    void clear() { fields_.clear(); }

private:
    std::vector<Field> fields_;
};

bool equalsIgnoringCase(std::string_view a, std::string_view b);

}  // namespace net
