// Call signalling. A call lives in the world's "voip_calls" collection for the run: its two
// members, their stream names, and the events each side has not fetched with voip.ping yet.
// The media go to the RTMP address in SimState::rtmpUrl, which the call tests serve.
#include <algorithm>

#include "platform/core/Md5.h"
#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json& calls(Call& c) { return c.state.world.mutableCollection("voip_calls"); }

std::string streamName(std::int64_t callId, std::int64_t uid) {
    return "call" + std::to_string(callId) + "_" + std::to_string(uid);
}

// The key a member gives the media server with the stream it publishes or plays.
std::string mediaHash(std::int64_t callId, std::int64_t uid) {
    return core::md5Hex("voip:" + std::to_string(callId) + ":" + std::to_string(uid)).substr(0, 16);
}

// The call the member takes part in; only its two members may act on it.
Json& call(Call& c) {
    std::int64_t id = c.params.required("call_id");
    Json* found = content::find(calls(c), "id", id);
    if (!found) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: no such call");
    std::int64_t uid = c.session.uid;
    if (core::jsonInt64(*found, "from_id") != uid && core::jsonInt64(*found, "to_id") != uid)
        throw ServiceError(errc::AccessDenied, "Access denied: not a member of this call");
    if (c.params.has("from_id") && c.params.integer("from_id") != core::jsonInt64(*found, "from_id"))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: from_id");
    return *found;
}

std::int64_t peerOf(const Json& call, std::int64_t uid) {
    std::int64_t from = core::jsonInt64(call, "from_id");
    return uid == from ? core::jsonInt64(call, "to_id") : from;
}

// An event for the other member, fetched by its next voip.ping.
void tellPeer(Call& c, Json& call, Json custom) {
    std::int64_t peer = peerOf(call, c.session.uid);
    custom["call_id"] = call["id"];
    Json& pending = call["events"][std::to_string(peer)];
    if (!pending.is_array()) pending = Json::array();
    pending.push_back({{"uid", c.session.uid}, {"custom", std::move(custom)}});
}

Json voipStart(Call& c) {
    std::int64_t callee = c.params.required("user_id");
    const Json* peer = c.state.world.member(callee);
    if (!peer || callee == c.session.uid)
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: user_id");
    if (core::jsonHas(*peer, "can_call") && !core::jsonInt(*peer, "can_call"))
        throw ServiceError(errc::AccessDenied, "Access denied: the member takes no calls");
    std::int64_t id = content::nextId(calls(c), "id", 5001);
    std::string near = streamName(id, c.session.uid);
    calls(c).push_back({{"id", id}, {"from_id", c.session.uid}, {"to_id", callee}, {"video", c.params.integer("video")},
                        {"state", "ringing"}, {"events", Json::object()}});
    if (c.state.voipAutoAnswer) {
        // The callee's client rings and answers before the caller's first ping.
        Json& placed = calls(c).back();
        placed["state"] = "talking";
        Json& pending = placed["events"][std::to_string(c.session.uid)];
        pending = Json::array();
        pending.push_back({{"uid", callee}, {"custom", {{"code", "received"}, {"call_id", id}}}});
        pending.push_back({{"uid", callee},
                           {"custom", {{"code", "reply"}, {"call_id", id}, {"stream", streamName(id, callee)},
                                       {"far_id", std::to_string(callee)}, {"hash", mediaHash(id, c.session.uid)}, {"prefer", "rtmp"}}}});
        return {{"id", id}, {"near_stream", near}};
    }
    const Json* me = c.state.world.member(c.session.uid);
    c.state.notify(callee, Json::array({110, 0,
                                        {{"from_id", c.session.uid},
                                         {"call_id", id},
                                         {"first_name", me ? (*me)["first_name"] : Json("")},
                                         {"last_name", me ? (*me)["last_name"] : Json("")},
                                         {"photo_medium_rec", me ? core::jsonString(*me, "photo_medium_rec") : std::string()}}}));
    return {{"id", id}, {"near_stream", near}};
}

// The media server for the caller, with the two connect arguments it expects.
Json voipInit(Call& c) {
    std::int64_t uid = c.session.uid;
    // The newest call this member placed gives the key.
    std::int64_t callId = 0;
    for (const auto& x : calls(c))
        if (core::jsonInt64(x, "from_id") == uid) callId = core::jsonInt64(x, "id");
    return {{"server", c.state.rtmpUrl}, {"params", Json::array({"u" + std::to_string(uid), mediaHash(callId, uid)})}};
}

Json voipReceived(Call& c) {
    Json& x = call(c);
    std::int64_t id = core::jsonInt64(x, "id"), from = core::jsonInt64(x, "from_id"), to = core::jsonInt64(x, "to_id");
    if (c.session.uid != to) throw ServiceError(errc::AccessDenied, "Access denied: only the called member acknowledges a call");
    tellPeer(c, x, {{"code", "received"}});
    return {{"id", id}, {"from_id", from}, {"to_id", to}, {"far_stream", streamName(id, from)},
            {"rtmp_server", c.state.rtmpUrl}, {"hash", mediaHash(id, to)}};
}

Json voipReply(Call& c) {
    Json& x = call(c);
    std::int64_t id = core::jsonInt64(x, "id"), from = core::jsonInt64(x, "from_id"), to = core::jsonInt64(x, "to_id");
    if (c.session.uid != to) throw ServiceError(errc::AccessDenied, "Access denied: only the called member answers a call");
    if (core::jsonString(x, "state") == "ended") throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: the call has ended");
    x["state"] = "talking";
    std::string near = streamName(id, to);
    tellPeer(c, x, {{"code", "reply"}, {"stream", near}, {"far_id", std::to_string(to)}, {"hash", mediaHash(id, from)}, {"prefer", "rtmp"}});
    return {{"id", id}, {"from_id", from}, {"to_id", to}, {"near_stream", near}, {"far_stream", streamName(id, from)},
            {"rtmp_server", c.state.rtmpUrl}, {"hash", mediaHash(id, to)}};
}

// What happened on the other side since the last ping, oldest first.
Json voipPing(Call& c) {
    Json& x = call(c);
    Json& pending = x["events"][std::to_string(c.session.uid)];
    Json out = pending.is_array() ? std::move(pending) : Json::array();
    pending = Json::array();
    return out;
}

Json voipSetDevices(Call& c) {
    Json& x = call(c);
    x["camera"][std::to_string(c.session.uid)] = c.params.integer("camera") ? 1 : 0;
    return 1;
}

Json voipHangup(Call& c) {
    Json& x = call(c);
    if (core::jsonString(x, "state") != "ended") {
        x["state"] = "ended";
        tellPeer(c, x, {{"code", "hangup"}, {"reason", c.params.str("reason", "hangup")}});
    }
    return 1;
}

}  // namespace

void registerVoipMethods(MethodRegistry& r) {
    r.add("voip.start", voipStart);
    r.add("voip.init", voipInit);
    r.add("voip.received", voipReceived);
    r.add("voip.reply", voipReply);
    r.add("voip.ping", voipPing);
    r.add("voip.setDevices", voipSetDevices);
    r.add("voip.hangup", voipHangup);
}

}  // namespace sim
