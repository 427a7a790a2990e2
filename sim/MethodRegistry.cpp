#include "sim/MethodRegistry.h"

#include "sim/ServiceError.h"

namespace sim {

void MethodRegistry::add(const std::string& name, Handler handler) { handlers_[name] = std::move(handler); }

const MethodRegistry::Handler* MethodRegistry::find(const std::string& name) const {
    auto it = handlers_.find(name);
    return it == handlers_.end() ? nullptr : &it->second;
}

Json MethodRegistry::invoke(const std::string& name, Call& call) const {
    const Handler* h = find(name);
    if (!h) throw ServiceError(errc::UnknownMethod, "Unknown method passed: " + name);
    return (*h)(call);
}

std::vector<std::string> MethodRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [name, h] : handlers_) out.push_back(name);
    return out;
}

MethodRegistry MethodRegistry::standard() {
    MethodRegistry r;
    registerUserMethods(r);
    registerMessageMethods(r);
    registerMessageEditMethods(r);
    registerAccountMethods(r);
    registerAuthMethods(r);
    registerExecuteMethod(r);
    registerFriendMethods(r);
    registerWallMethods(r);
    registerNewsfeedMethods(r);
    registerPhotoMethods(r);
    registerGroupMethods(r);
    registerAudioMethods(r);
    registerVideoMethods(r);
    registerPageMethods(r);
    registerVoipMethods(r);
    registerDocMethods(r);
    registerLikeMethods(r);
    registerCommentMethods(r);
    registerWallLikeMethods(r);
    registerPollMethods(r);
    registerStatusMethods(r);
    registerUtilsMethods(r);
    registerPeopleMethods(r);
    return r;
}

}  // namespace sim
