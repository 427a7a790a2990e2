#include "SDK/model/ModelReading.h"

#include <utility>
#include <vector>

#include "SDK/util/TamorUtilities.h"

namespace model {
namespace {

// Real answers nest a few levels; anything deeper is not kept, so that copying, archiving or
// printing a field can never recurse without bound.
constexpr std::size_t kMaxRawDepth = 32;

bool withinDepth(const Json& root) {
    std::vector<std::pair<const Json*, std::size_t>> stack{{&root, 1}};
    while (!stack.empty()) {
        auto [node, depth] = stack.back();
        stack.pop_back();
        if (depth > kMaxRawDepth) return false;
        for (const Json& child : *node)
            if (child.is_structured()) stack.emplace_back(&child, depth + 1);
    }
    return true;
}

bool isScalar(const Json& v) { return v.is_number() || v.is_string() || v.is_boolean(); }

}  // namespace

const Json* objectAt(const Json& dict, std::string_view key) { return core::jsonObjectIf(dict, key); }

TamorValue readValue(const Json& dict, std::string_view key) {
    const Json* v = core::jsonFind(dict, key);
    return v && isScalar(*v) ? TamorValue(*v) : TamorValue();
}

TamorValue unescapedText(const Json& value) {
    if (value.is_string()) {
        auto text = TamorUtilities::replaceHTMLSymbols(value.get_ref<const std::string&>());
        return text ? TamorValue(std::move(*text)) : TamorValue();
    }
    return isScalar(value) ? TamorValue(value) : TamorValue();
}

TamorValue readText(const Json& dict, std::string_view key) {
    const Json* v = core::jsonFind(dict, key);
    return v ? unescapedText(*v) : TamorValue();
}

Json boundedCopy(const Json& value) { return value.is_structured() && withinDepth(value) ? value : Json(); }

Json readRawObject(const Json& dict, std::string_view key) {
    const Json* v = core::jsonObjectIf(dict, key);
    return v ? boundedCopy(*v) : Json();
}

Json readRawArray(const Json& dict, std::string_view key) {
    const Json* v = core::jsonArrayIf(dict, key);
    return v ? boundedCopy(*v) : Json();
}

void put(Json& out, const char* key, const TamorValue& value) {
    if (!value.empty()) out[key] = value.json();
}

void putRaw(Json& out, const char* key, const Json& value) {
    if (!value.is_null()) out[key] = value;
}

void putObject(Json& out, const char* key, const TamorObject* object) {
    if (!object) return;
    Json d = object->serialize();
    if (!d.is_null()) out[key] = std::move(d);
}

}  // namespace model
