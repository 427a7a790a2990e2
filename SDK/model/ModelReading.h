#pragma once
// The reading and writing rules every model class shares. Reading never fails: a key that is
// absent, null or of a kind the field cannot hold leaves the field empty.
#include <memory>
#include <string_view>

#include "SDK/model/TamorObject.h"

namespace model {

using core::Json;

// A number, text or flag as received; anything else gives an empty field.
TamorValue readValue(const Json& dict, std::string_view key);
// A display text: a string with its HTML references decoded and "<br>" turned into line
// breaks (an empty string gives an empty field); a number or flag as received.
TamorValue readText(const Json& dict, std::string_view key);
// The display text of a value itself.
TamorValue unescapedText(const Json& value);
// A dictionary or list kept as received (for the fields the service's structure passes
// through); only of the wanted kind and nested no deeper than real answers are.
Json readRawObject(const Json& dict, std::string_view key);
Json readRawArray(const Json& dict, std::string_view key);
// A copy of a dictionary or list, or null when it nests deeper than real answers do.
Json boundedCopy(const Json& value);

// The value under key when it is a JSON object, else nullptr.
const Json* objectAt(const Json& dict, std::string_view key);

// A nested model object, built only when the value is a JSON object.
template <class T>
std::shared_ptr<T> readObject(const Json& dict, std::string_view key) {
    const Json* v = objectAt(dict, key);
    return v ? T::initWithDictionary(*v) : nullptr;
}

// A list of model objects, one per element that is a JSON object (others are skipped), or
// nothing when the value is not a list.
template <class T>
TamorList<T> readList(const Json& dict, std::string_view key) {
    const Json* v = core::jsonArrayIf(dict, key);
    if (!v) return std::nullopt;
    std::vector<std::shared_ptr<T>> out;
    out.reserve(v->size());
    for (const Json& e : *v)
        if (e.is_object()) out.push_back(T::initWithDictionary(e));
    return out;
}

// Writing side: each stores only what is set.
void put(Json& out, const char* key, const TamorValue& value);
void putRaw(Json& out, const char* key, const Json& value);
void putObject(Json& out, const char* key, const TamorObject* object);

template <class T>
void putObject(Json& out, const char* key, const std::shared_ptr<T>& object) {
    putObject(out, key, static_cast<const TamorObject*>(object.get()));
}

// The list of the elements' dictionaries (elements that archive nothing are left out).
template <class T>
void putList(Json& out, const char* key, const TamorList<T>& list) {
    if (!list) return;
    Json a = Json::array();
    for (const auto& e : *list) {
        if (!e) continue;
        Json d = e->serialize();
        if (!d.is_null()) a.push_back(std::move(d));
    }
    out[key] = std::move(a);
}

}  // namespace model
