#pragma once
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>

#include "platform/core/Json.h"

namespace sim {

using core::Json;

// A failure while a parsed script runs (too many calls, a value grown too large, an argument
// of the wrong kind).
struct ScriptError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// The small script language of the service's "execute" method:
//   var a = API.messages.getDialogs({"offset": 0, "count": 50});
//   var b = API.getProfiles({"uids": a@.uid, "fields": "photo_rec"});
//   if (b[0].online == 1) { return b[0]; } else { return {"a": a, "b": -1}; }
// Statements: var, assignment, return, if/else, expression. Values are JSON values; literals
// are numbers, strings, true, false, null, objects and arrays. Operators: member access .f,
// indexing [i], the pluck a@.f (field f of every object of an array), unary - and !, binary
// + - == != && ||. API.<group>.<method>(args) and API.<method>(args) call the service.
class Script {
public:
    struct Limits {
        size_t maxCodeBytes = 64 * 1024;
        int maxDepth = 100;         // nesting of expressions and blocks
        int maxApiCalls = 25;
        size_t maxStringBytes = 1 << 20;
        long maxSteps = 100000;     // evaluated nodes
    };
    using Api = std::function<Json(const std::string& method, const Json& args)>;

    // nullptr and a message naming the line and column for text that is not a script.
    static std::unique_ptr<Script> parse(std::string_view code, std::string& error, const Limits& limits);
    static std::unique_ptr<Script> parse(std::string_view code, std::string& error) { return parse(code, error, Limits{}); }
    ~Script();

    // The value of the first return reached, or null. Throws ScriptError.
    Json run(const Api& api) const;

    struct Program;

private:
    explicit Script(std::unique_ptr<Program> program, Limits limits);
    std::unique_ptr<Program> program_;
    Limits limits_;
};

}  // namespace sim
