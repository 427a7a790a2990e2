// The script method: runs a small program whose API calls go to this simulator's own methods.
#include "sim/Script.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json execute(Call& c) {
    std::string code = c.params.str("code");
    if (code.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: code is undefined");
    std::string error;
    auto script = Script::parse(code, error);
    if (!script) throw ServiceError(errc::CompileError, "Unable to compile code: " + error);

    // A failing call inside the script yields false, and the failure is listed beside the
    // answer, so one bad call does not lose the rest of the script's work.
    Json errors = Json::array();
    Json result;
    try {
        result = script->run([&](const std::string& method, const Json& args) -> Json {
            if (method == "execute") throw ScriptError("API.execute cannot be called from a script");
            Call inner{c.state, c.session, Params(args)};
            try {
                return c.state.methods.invoke(method, inner);
            } catch (const ServiceError& e) {
                errors.push_back({{"method", method}, {"error_code", e.code}, {"error_msg", e.what()}});
                return false;
            }
        });
    } catch (const ScriptError& e) {
        throw ServiceError(errc::RuntimeError, std::string("Runtime error occurred during code invocation: ") + e.what());
    }
    if (!errors.empty()) c.extra["execute_errors"] = std::move(errors);
    return result;
}

}  // namespace

void registerExecuteMethod(MethodRegistry& r) { r.add("execute", execute); }

}  // namespace sim
