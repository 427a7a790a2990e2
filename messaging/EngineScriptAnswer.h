#pragma once
// Reading the answer of one of the engine's execute scripts: the script's result object, and
// its list parts turned into the answer classes of the methods that produced them.
#include <memory>

#include "SDK/methods/AuthMethods.h"
#include "platform/core/Clock.h"
#include "platform/core/Json.h"

namespace engine_script {

// The script's result ("response" of the answer), or null when the request has no answer.
inline const core::Json& result(const std::shared_ptr<TamorRequest>& request) {
    static const core::Json none;
    auto answer = request->responseAs<execute_res>();
    if (!answer) return none;
    const core::Json* found = core::jsonFind(answer->JSON, "response");
    return found ? *found : none;
}

// The part under key as a Response built from {"response": part} when it is a non-empty list.
template <class Response>
std::shared_ptr<Response> listPart(const core::Json& result, const char* key) {
    const core::Json* list = core::jsonArrayIf(result, key);
    if (!list || list->empty()) return nullptr;
    auto response = std::make_shared<Response>();
    response->initWithDictionary(core::Json{{"response", *list}});
    return response;
}

// The script's "time" (the service's clock), when a number, sets diff to local minus service.
inline void takeServerTime(const core::Json& result, double& diff) {
    if (auto time = core::jsonFind(result, "time"); time && time->is_number()) diff = core::Clock::now() - time->get<double>();
}

}  // namespace engine_script
