// The control API: what tests and the demo do to the service from outside a client.
#include "sim/ServiceError.h"
#include "sim/SimulatorImpl.h"

namespace sim {
namespace {

Json refused(const std::string& why) { return {{"error", why}}; }

std::optional<std::int64_t> memberParam(const SimState& s, const Json& body, const char* key) {
    auto uid = core::jsonNumberIf(body, key);
    if (!uid || !s.world.member(*uid)) return std::nullopt;
    return uid;
}

Json injectMessage(SimState& s, const Json& body) {
    auto from = memberParam(s, body, "from");
    if (!from) return refused("\"from\" must name a member");
    Message m;
    m.from = *from;
    m.to = core::jsonInt64(body, "to");
    m.chatId = core::jsonInt64(body, "chat_id");
    m.body = core::jsonString(body, "body");
    m.title = core::jsonString(body, "title");
    if (const Json* attachments = core::jsonArrayIf(body, "attachments")) {
        m.attachments = Json::array();
        for (const auto& a : *attachments) m.attachments.push_back(a.is_string() ? s.world.attachmentFor(a.get<std::string>()) : a);
    }
    if (const Json* fwd = core::jsonArrayIf(body, "fwd"))
        for (const auto& id : *fwd) m.fwd.push_back(core::jsonToInt64(id));
    if (const Json* geo = core::jsonObjectIf(body, "geo")) m.geo = *geo;
    return {{"mid", s.sendMessage(std::move(m)).mid}};
}

Json setOnline(SimState& s, const Json& body) {
    auto uid = memberParam(s, body, "uid");
    if (!uid) return refused("\"uid\" must name a member");
    bool online = core::jsonBool(body, "online", true);
    Json& m = *s.world.mutableMember(*uid);
    m["online"] = online ? 1 : 0;
    m["last_seen"] = {{"time", s.now()}};
    Json update = online ? Json::array({8, -*uid, 0}) : Json::array({9, -*uid, core::jsonBool(body, "timeout") ? 1 : 0});
    for (auto f : s.world.friendsOf(*uid)) s.notify(f, update);
    return {{"ok", true}};
}

Json typing(SimState& s, const Json& body) {
    auto from = memberParam(s, body, "from");
    if (!from) return refused("\"from\" must name a member");
    if (auto chatId = core::jsonNumberIf(body, "chat_id")) {
        const Chat* chat = s.world.chat(*chatId);
        if (!chat || !s.world.inChat(*from, *chatId)) return refused("\"from\" is not in that chat");
        for (auto uid : chat->users)
            if (uid != *from) s.notify(uid, Json::array({62, *from, *chatId}));
        return {{"ok", true}};
    }
    auto to = memberParam(s, body, "to");
    if (!to) return refused("\"to\" or \"chat_id\" must name the dialog");
    s.notify(*to, Json::array({61, *from, 1}));
    return {{"ok", true}};
}

// Any method, called as a member: a peer reading, replying or changing things.
Json callAs(SimState& s, const Json& body) {
    auto uid = memberParam(s, body, "as");
    if (!uid) return refused("\"as\" must name a member");
    Session session;
    session.uid = *uid;
    const Json* params = core::jsonObjectIf(body, "params");
    Call call{s, session, Params(params ? *params : Json::object())};
    Json answer = {{"response", s.methods.invoke(core::jsonString(body, "method"), call)}};
    for (auto it = call.extra.begin(); it != call.extra.end(); ++it) answer[it.key()] = it.value();
    return answer;
}

Json revoke(SimState& s, const Json& body) {
    std::string token = core::jsonString(body, "access_token");
    std::int64_t uid = core::jsonInt64(body, "user_id");
    if (token.empty() && !uid) return refused("name \"user_id\" or \"access_token\"");
    int count = 0;
    for (auto& [t, session] : s.sessions)
        if ((!token.empty() && t == token) || (uid && session.uid == uid)) {
            session.revoked = true;
            ++count;
        }
    return {{"revoked", count}};
}

}  // namespace

Json Simulator::Impl::control(const std::string& action, const Json& body) {
    SimState& s = state;
    std::unique_lock lock(s.mutex);
    try {
        if (action == "message") return injectMessage(s, body);
        if (action == "online") return setOnline(s, body);
        if (action == "typing") return typing(s, body);
        if (action == "call") return callAs(s, body);
        if (action == "revoke") return revoke(s, body);
        if (action == "voip") {
            if (core::jsonHas(body, "auto_answer")) s.voipAutoAnswer = core::jsonBool(body, "auto_answer");
            if (auto url = core::jsonString(body, "rtmp_url"); !url.empty()) s.rtmpUrl = url;
            return {{"auto_answer", s.voipAutoAnswer}, {"rtmp_url", s.rtmpUrl}};
        }
        if (action == "event") {
            auto to = memberParam(s, body, "to");
            const Json* update = core::jsonArrayIf(body, "update");
            if (!to || !update || update->empty()) return refused("\"to\" must name a member and \"update\" be an event array");
            s.notify(*to, *update);
            return {{"ts", s.events.ts()}};
        }
        if (action == "fail") {
            std::string error;
            auto rule = FailRule::fromJson(body, error);
            if (!rule) return refused(error);
            s.rules.push_back(*rule);
            return {{"ok", true}};
        }
        if (action == "hostile") {
            std::string error;
            auto answer = HostileAnswer::fromJson(body, error);
            if (!answer) return refused(error);
            s.hostile.push_back(std::move(*answer));
            return {{"ok", true}};
        }
        if (action == "longpoll") {
            int failed = core::jsonInt(body, "failed");
            if (failed != 1 && failed != 2) return refused("\"failed\" must be 1 or 2");
            s.longPollFailure = failed;
            s.longPollFailures = std::max(1, core::jsonInt(body, "count", 1));
            s.changed.notify_all();
            return {{"ok", true}};
        }
        if (action == "received") {
            auto since = static_cast<std::uint64_t>(std::max<std::int64_t>(0, core::jsonInt64(body, "since")));
            Json calls = Json::array();
            for (const auto& c : s.received)
                if (c.seq > since) calls.push_back(c.toJson());
            return {{"calls", std::move(calls)}, {"last", s.receivedSeq}};
        }
        if (action == "clear") {
            s.received.clear();
            s.rules.clear();
            s.hostile.clear();
            return {{"ok", true}};
        }
        if (action == "devices") return {{"devices", s.devices}};
    } catch (const ServiceError& e) {
        return {{"error", e.what()}, {"error_code", e.code}};
    } catch (const std::exception& e) {
        return refused(e.what());
    }
    return refused("unknown control action: " + action);
}

}  // namespace sim
