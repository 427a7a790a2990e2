#pragma once
// One convention for the service's JSON values (nlohmann::json), read the way the original's
// dictionaries were: absent is apart from null; integers apart from doubles apart from bools;
// a numeric string reads as its number ("5" -> 5, "12abc" -> 12); an empty, non-numeric or
// wrong-kind value reads as 0 / false / "". No reader throws.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace core {

using Json = nlohmann::json;

// The member named key, or nullptr when obj is not an object or has no such member.
const Json* jsonFind(const Json& obj, std::string_view key);
// Present (a null value counts as present).
bool jsonHas(const Json& obj, std::string_view key);
// Present and not null.
bool jsonHasValue(const Json& obj, std::string_view key);

// Conversions of one value.
std::int64_t jsonToInt64(const Json& v);
int jsonToInt(const Json& v);  // clamps to int's range
double jsonToDouble(const Json& v);
bool jsonToBool(const Json& v);
// A string as is; a number as its shortest text ("5", "1.5"); a bool as "1"/"0"; else "".
std::string jsonToString(const Json& v);

// Conversions of obj[key]; an absent member gives the fallback.
std::int64_t jsonInt64(const Json& obj, std::string_view key, std::int64_t fallback = 0);
int jsonInt(const Json& obj, std::string_view key, int fallback = 0);
double jsonDouble(const Json& obj, std::string_view key, double fallback = 0);
bool jsonBool(const Json& obj, std::string_view key, bool fallback = false);
std::string jsonString(const Json& obj, std::string_view key, std::string fallback = {});

// obj[key] only when it has the wanted kind ("kept only when it is a string").
std::optional<std::string> jsonStringIf(const Json& obj, std::string_view key);
const Json* jsonArrayIf(const Json& obj, std::string_view key);
const Json* jsonObjectIf(const Json& obj, std::string_view key);
// A number (integer or floating) or a numeric string; nullopt for anything else.
std::optional<std::int64_t> jsonNumberIf(const Json& obj, std::string_view key);

// Deeper than any real answer: values nested further are refused rather than built, since
// copying, printing and freeing a value walk it recursively.
constexpr int kJsonMaxDepth = 256;

// Parses text; nullopt on malformed input or nesting deeper than kJsonMaxDepth (checked in
// one pass before anything is built; never throws).
std::optional<Json> jsonParse(std::string_view text);

// How deeply text's arrays and objects nest, counted without recursion; brackets inside
// strings do not count. Stops counting once the depth passes limit.
int jsonNestingDepth(std::string_view text, int limit = kJsonMaxDepth);

// text with every invalid UTF-8 sequence and every unpaired surrogate escape (\uD800 alone)
// replaced by U+FFFD, so that one broken character does not make a whole answer unusable.
std::string jsonRepairText(std::string_view text);

}  // namespace core
