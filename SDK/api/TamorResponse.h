#pragma once
#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

// Properties of an answer are TamorValue fields (empty when the answer does not carry them)
// and TamorList lists (absent apart from empty), as in the model.

// Base of every answer. Reads the error fields; subclasses read "response" in one of the
// answer forms below (or, for the few top-level answers, override readAnswer).
class TamorResponse : public core::Object {
public:
    TamorValue error_code;
    TamorValue error_msg;
    TamorValue captcha_img;
    TamorValue captcha_sid;

    // Reads the whole parsed answer: the error fields first, then the subclass's part.
    void initWithDictionary(const core::Json& answer);

    // True when the answer carried no error code.
    bool isSuccess() const { return error_code.empty(); }
    // The error code as an integer (0 when unset).
    int errorCode() const { return error_code.toInt(); }

protected:
    // Reads the answer beyond the error fields. The default hands "response" to readResponse
    // when the answer has it.
    virtual void readAnswer(const core::Json& answer);
    virtual void readResponse(const core::Json& /*response*/) {}

    // The answer forms shared by the method catalogue.
    // scalar: "response" itself.
    static void readScalar(const core::Json& response, TamorValue& out) { out = response; }
    // field object: the member of that name when "response" is an object and has it.
    static void readField(const core::Json& response, const char* name, TamorValue& out);
    // plain list: an array becomes a list (also when empty), one model object per element.
    template <class T>
    static void readPlainList(const core::Json& response, TamorList<T>& out);
    // counted list: [count, item, item, ...]; an empty array leaves both unset.
    template <class T>
    static void readCountedList(const core::Json& response, TamorValue& count, TamorList<T>& out);
    // count-and-items object: {"count": n, "<key>": [...]}.
    template <class T>
    static void readCountAndItems(const core::Json& response, const char* itemKey, TamorValue& count,
                                  TamorList<T>& out);
    // Items of an array in order; elements that are not objects are skipped, since every model
    // reader expects an object.
    template <class T>
    static std::vector<std::shared_ptr<T>> readModels(const core::Json& array);

public:
    // No list of an answer is read past this many elements: far more than any page the client
    // asks for, and an answer that brings more (200,000 dialogs where 50 were asked) would
    // otherwise build every one of them. The cut is logged.
    static constexpr std::size_t kMaxListItems = 10000;
    // The elements of array to read: all, or the first kMaxListItems (logged).
    static std::size_t listLimit(const core::Json& array);
};

// How a model class is built from one JSON object. Model classes provide
// `static std::shared_ptr<T> initWithDictionary(const core::Json&)`.
template <class T>
std::vector<std::shared_ptr<T>> TamorResponse::readModels(const core::Json& array) {
    std::vector<std::shared_ptr<T>> items;
    if (!array.is_array()) return items;
    const std::size_t limit = listLimit(array);
    items.reserve(limit);
    for (std::size_t i = 0; i < limit; ++i) {
        const auto& element = array[i];
        if (!element.is_object()) continue;
        if (auto item = T::initWithDictionary(element)) items.push_back(std::move(item));
    }
    return items;
}

template <class T>
void TamorResponse::readPlainList(const core::Json& response, TamorList<T>& out) {
    if (response.is_array()) out = readModels<T>(response);
}

template <class T>
void TamorResponse::readCountedList(const core::Json& response, TamorValue& count, TamorList<T>& out) {
    if (!response.is_array() || response.empty()) return;
    count = response[0];
    std::vector<std::shared_ptr<T>> items;
    const std::size_t end = std::min(response.size(), listLimit(response) + 1);
    items.reserve(end - 1);
    for (size_t i = 1; i < end; ++i) {
        if (!response[i].is_object()) continue;
        if (auto item = T::initWithDictionary(response[i])) items.push_back(std::move(item));
    }
    out = std::move(items);
}

template <class T>
void TamorResponse::readCountAndItems(const core::Json& response, const char* itemKey, TamorValue& count,
                                      TamorList<T>& out) {
    if (!response.is_object()) return;
    readField(response, "count", count);
    if (const core::Json* items = core::jsonArrayIf(response, itemKey)) out = readModels<T>(*items);
}
