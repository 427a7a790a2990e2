#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace sim {

using core::Json;

// The parameters of one method call: a JSON object whose values are strings when they came
// from a form body and any JSON value when they came from a script.
class Params {
public:
    Params() : values_(Json::object()) {}
    explicit Params(Json values) : values_(values.is_object() ? std::move(values) : Json::object()) {}

    bool has(const std::string& name) const;
    const Json& raw() const { return values_; }

    std::string str(const std::string& name, const std::string& fallback = {}) const;
    // An integer parameter; a present value that is not a number is refused with error 100.
    std::int64_t integer(const std::string& name, std::int64_t fallback = 0) const;
    std::optional<std::int64_t> optInteger(const std::string& name) const;
    // The named integer, refused with error 100 when absent or not a number.
    std::int64_t required(const std::string& name) const;
    // A list of ids given as "1,2,3", a number, or an array of those (scripts pluck arrays of
    // ids or of comma lists). Refused with error 100 when an element is not a number.
    std::vector<std::int64_t> idList(const std::string& name) const;
    // A comma list of words ("uid,first_name").
    std::vector<std::string> words(const std::string& name) const;

private:
    Json values_;
};

}  // namespace sim
