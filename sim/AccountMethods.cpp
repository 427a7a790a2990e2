// Device registration, online state, the server clock and the unread counters.
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json registerDevice(Call& c) {
    std::string token = c.params.str("token");
    if (token.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: token is undefined");
    auto& devices = c.state.devices;
    std::erase_if(devices, [&](const Json& d) { return core::jsonString(d, "token") == token; });
    Json d = {{"token", token}, {"uid", c.session.uid}};
    for (const char* key : {"device_model", "system_version", "no_text", "subscribe"})
        if (c.params.has(key)) d[key] = c.params.str(key);
    devices.push_back(std::move(d));
    return 1;
}

Json unregisterDevice(Call& c) {
    std::string token = c.params.str("token");
    if (token.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: token is undefined");
    std::erase_if(c.state.devices, [&](const Json& d) { return core::jsonString(d, "token") == token; });
    return 1;
}

Json setOnline(Call& c) {
    Json* me = c.state.world.mutableMember(c.session.uid);
    if (!me) throw ServiceError(errc::AuthFailed, "User authorization failed: the member is gone");
    bool wasOnline = core::jsonInt(*me, "online") != 0;
    (*me)["online"] = 1;
    (*me)["last_seen"] = {{"time", c.state.now()}};
    if (!wasOnline)
        for (auto f : c.state.world.friendsOf(c.session.uid)) c.state.notify(f, Json::array({8, -c.session.uid, 0}));
    return 1;
}

// Push do-not-disturb: the device with the token stays silent for time seconds (0 ends it).
Json setSilenceMode(Call& c) {
    std::string token = c.params.str("token");
    if (token.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: token is undefined");
    std::int64_t seconds = c.params.integer("time");
    for (auto& d : c.state.devices)
        if (core::jsonString(d, "token") == token) d["silent_until"] = seconds > 0 ? c.state.now() + seconds : 0;
    return 1;
}

Json serverTime(Call& c) { return c.state.now(); }

Json counters(Call& c) {
    const World& w = c.state.world;
    return {{"messages", w.unreadCount(c.session.uid)}, {"friends", w.pendingFriendRequests(c.session.uid)}};
}

}  // namespace

void registerAccountMethods(MethodRegistry& r) {
    r.add("account.registerDevice", registerDevice);
    r.add("account.unregisterDevice", unregisterDevice);
    r.add("account.setOnline", setOnline);
    r.add("account.setSilenceMode", setSilenceMode);
    r.add("getServerTime", serverTime);
    r.add("getCounters", counters);
}

}  // namespace sim
