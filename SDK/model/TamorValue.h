#pragma once
// One field of a model object: the value the service sent, kept in its JSON kind (a number
// stays a number, a string a string, a flag a flag), or empty when the service sent nothing
// for it. Code that uses a field converts it here, at the point of use, and reads an empty
// field as 0, false or no text.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"

class TamorValue {
public:
    TamorValue() = default;
    // A null becomes an empty field.
    TamorValue(core::Json value) : json_(std::move(value)) {}  // NOLINT: implicit by design
    TamorValue(std::string value) : json_(std::move(value)) {}
    TamorValue(const char* value) : json_(value ? core::Json(value) : core::Json()) {}
    TamorValue(std::int64_t value) : json_(value) {}
    TamorValue(int value) : json_(value) {}
    TamorValue(double value) : json_(value) {}

    bool empty() const { return json_.is_null(); }
    bool isString() const { return json_.is_string(); }
    bool isNumber() const { return json_.is_number(); }
    // Empty, or a text of no characters.
    bool emptyText() const { return empty() || (isString() && json_.get_ref<const std::string&>().empty()); }

    const core::Json& json() const { return json_; }

    std::int64_t toInt64() const { return core::jsonToInt64(json_); }
    int toInt() const { return core::jsonToInt(json_); }
    double toDouble() const { return core::jsonToDouble(json_); }
    bool toBool() const { return core::jsonToBool(json_); }
    std::string toString() const { return core::jsonToString(json_); }

    bool operator==(const TamorValue& other) const { return json_ == other.json_; }

private:
    core::Json json_;
};

// A list field: absent (nothing) apart from an empty list.
template <class T>
using TamorList = std::optional<std::vector<std::shared_ptr<T>>>;
