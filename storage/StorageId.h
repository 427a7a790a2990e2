#pragma once
// An id or number as the cache's callers hold it: a plain integer, a model field, a JSON value
// from the service (where ids may arrive as numeric texts) or a text. It is reduced to a 64-bit
// integer once, here, and that integer is what reaches the SQL as a bound value. Nothing
// (nil) is apart from 0: an empty field, a JSON null or std::nullopt.
#include <cstdint>
#include <optional>
#include <string>

#include "SDK/model/TamorValue.h"
#include "platform/core/Json.h"

class StorageId {
public:
    StorageId() = default;
    StorageId(std::nullopt_t) {}
    StorageId(std::nullptr_t) {}
    StorageId(int v) : v_(v) {}
    StorageId(long v) : v_(v) {}
    StorageId(long long v) : v_(v) {}
    StorageId(unsigned v) : v_(v) {}
    StorageId(unsigned long v) : v_(static_cast<std::int64_t>(v)) {}
    StorageId(double v) : v_(static_cast<std::int64_t>(v)) {}
    StorageId(std::optional<std::int64_t> v) : v_(v) {}
    StorageId(const TamorValue& v) {
        if (!v.empty()) v_ = v.toInt64();
    }
    StorageId(const core::Json& v) {
        if (!v.is_null()) v_ = core::jsonToInt64(v);
    }
    // A text reads as its leading integer ("5" -> 5, "abc" -> 0), as the service's ids did.
    StorageId(const std::string& v) : v_(core::jsonToInt64(core::Json(v))) {}
    StorageId(const char* v) {
        if (v) v_ = core::jsonToInt64(core::Json(v));
    }

    bool has() const { return v_.has_value(); }
    explicit operator bool() const { return has(); }
    std::int64_t value() const { return v_.value_or(0); }
    const std::optional<std::int64_t>& optional() const { return v_; }

    bool operator==(const StorageId&) const = default;

private:
    std::optional<std::int64_t> v_;
};
