#pragma once
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "sim/Params.h"

namespace sim {

class SimState;
struct Session;

// One call of a method: the locked state, the caller's session and the parameters.
struct Call {
    SimState& state;
    const Session& session;
    Params params;
    // Members merged into the top level of the answer beside "response" (the script
    // method's "execute_errors").
    Json extra = Json::object();
};

// Method name ("messages.send", "getProfiles") to handler. A handler answers the value of
// "response" or throws ServiceError. Each group of methods registers itself in one function,
// so adding a method is one function and one line.
class MethodRegistry {
public:
    using Handler = std::function<Json(Call&)>;

    void add(const std::string& name, Handler handler);
    const Handler* find(const std::string& name) const;
    // Runs the named method; throws ServiceError for an unknown one.
    Json invoke(const std::string& name, Call& call) const;
    std::vector<std::string> names() const;

    // Every method the simulator serves.
    static MethodRegistry standard();

private:
    std::map<std::string, Handler> handlers_;
};

// The groups of methods (one file each).
void registerUserMethods(MethodRegistry& r);
void registerMessageMethods(MethodRegistry& r);
void registerMessageEditMethods(MethodRegistry& r);
void registerAccountMethods(MethodRegistry& r);
void registerAuthMethods(MethodRegistry& r);
// Methods called before a session exists, allowed on the client identity alone.
bool isOpenMethod(const std::string& name);
void registerExecuteMethod(MethodRegistry& r);
void registerFriendMethods(MethodRegistry& r);
void registerWallMethods(MethodRegistry& r);
void registerNewsfeedMethods(MethodRegistry& r);
void registerPhotoMethods(MethodRegistry& r);
void registerGroupMethods(MethodRegistry& r);
void registerAudioMethods(MethodRegistry& r);
void registerVideoMethods(MethodRegistry& r);
void registerVoipMethods(MethodRegistry& r);
void registerDocMethods(MethodRegistry& r);
void registerLikeMethods(MethodRegistry& r);
void registerCommentMethods(MethodRegistry& r);
void registerWallLikeMethods(MethodRegistry& r);
void registerPollMethods(MethodRegistry& r);
void registerStatusMethods(MethodRegistry& r);
void registerUtilsMethods(MethodRegistry& r);
void registerPeopleMethods(MethodRegistry& r);
void registerPageMethods(MethodRegistry& r);

}  // namespace sim
