#include "sim/SimState.h"

#include <openssl/rand.h>

#include <ctime>
#include <functional>
#include <random>

#include "sim/ServiceError.h"

namespace sim {

std::optional<FailRule> FailRule::fromJson(const Json& j, std::string& error) {
    static const std::map<std::string, Kind> kinds = {
        {"captcha", Kind::Captcha}, {"auth", Kind::Auth},   {"http", Kind::Http},
        {"drop", Kind::Drop},       {"delay", Kind::Delay}, {"validation", Kind::Validation},
        {"late", Kind::Late},
    };
    auto it = kinds.find(core::jsonString(j, "kind"));
    if (it == kinds.end()) {
        error = "\"kind\" must be one of captcha, auth, http, drop, delay, late, validation";
        return std::nullopt;
    }
    FailRule r;
    r.kind = it->second;
    r.remaining = core::jsonInt(j, "count", 1);
    r.skip = core::jsonInt(j, "after", 0);
    r.call = core::jsonString(j, "method");
    r.status = core::jsonInt(j, "status", 500);
    r.json = core::jsonBool(j, "json");
    r.seconds = core::jsonDouble(j, "seconds", 1);
    r.captchaKey = core::jsonString(j, "key", "1234");
    if (r.remaining < 1 || r.skip < 0 || r.status < 100 || r.status > 599 || r.seconds < 0 || r.seconds > 60 || r.captchaKey.empty()) {
        error = "count must be at least 1, after not negative, status an HTTP status, seconds within 0..60, key not empty";
        return std::nullopt;
    }
    return r;
}

Json ReceivedCall::toJson() const {
    Json j = {{"seq", seq}, {"kind", kind}, {"name", name}, {"params", params}, {"status", status}};
    if (uid) j["uid"] = uid;
    if (errorCode) j["error_code"] = errorCode;
    return j;
}

std::int64_t SimState::now() const { return fixedNow ? fixedNow : static_cast<std::int64_t>(std::time(nullptr)); }

std::string SimState::randomHex(size_t bytes) {
    std::string raw(bytes, '\0');
    if (RAND_bytes(reinterpret_cast<unsigned char*>(raw.data()), static_cast<int>(bytes)) != 1) {
        std::random_device rd;
        for (auto& c : raw) c = static_cast<char>(rd());
    }
    static const char* hex = "0123456789abcdef";
    std::string out;
    for (unsigned char c : raw) {
        out += hex[c >> 4];
        out += hex[c & 15];
    }
    return out;
}

void SimState::notify(std::int64_t uid, Json update) {
    events.push(uid, std::move(update));
    changed.notify_all();
}

Session& SimState::newSession(std::int64_t uid, const std::string& clientId) {
    Session s;
    s.token = randomHex(32);
    s.secret = randomHex(16);
    s.clientId = clientId;
    s.uid = uid;
    return sessions[s.token] = s;
}

std::optional<FailRule> SimState::takeRule(const std::string& call, std::initializer_list<FailRule::Kind> kinds) {
    for (auto it = rules.begin(); it != rules.end(); ++it) {
        if (!it->call.empty() && it->call != call) continue;
        bool wanted = false;
        for (auto k : kinds) wanted = wanted || k == it->kind;
        if (!wanted) continue;
        if (it->skip > 0) {
            --it->skip;
            continue;
        }
        FailRule r = *it;
        if (--it->remaining <= 0) rules.erase(it);
        return r;
    }
    return std::nullopt;
}

std::optional<HostileAnswer> SimState::takeHostile(const std::string& call) {
    for (auto it = hostile.begin(); it != hostile.end(); ++it) {
        // An answer for any call stands in for method calls only, never for the long poll or
        // a picture.
        if (it->call.empty() ? (call == "longpoll" || call == "image") : it->call != call) continue;
        if (it->unbroken > 0) continue;  // a rewrite of the usual answer, taken after it is made
        HostileAnswer a = *it;
        if (--it->remaining <= 0) hostile.erase(it);
        return a;
    }
    return std::nullopt;
}

std::optional<HostileAnswer> SimState::takeRewrite(const std::string& call) {
    for (auto it = hostile.begin(); it != hostile.end(); ++it) {
        if (it->unbroken <= 0 || it->call != call) continue;
        HostileAnswer a = *it;
        if (--it->remaining <= 0) hostile.erase(it);
        return a;
    }
    return std::nullopt;
}

std::string SimState::newCaptcha(const std::string& key) {
    std::string sid = std::to_string(100000 + (std::hash<std::string>{}(randomHex(8)) % 900000));
    while (captchas.count(sid)) sid += "1";
    captchas[sid] = key;
    return sid;
}

std::string SimState::captchaImageUrl(const std::string& sid) const { return baseUrl + "/captcha/" + sid + ".png"; }

void SimState::record(ReceivedCall call) {
    call.seq = ++receivedSeq;
    received.push_back(std::move(call));
    while (received.size() > kReceivedKept) received.pop_front();
}

std::string SimState::uploadUrl(const std::string& kind, std::int64_t uid) {
    std::string ticket = randomHex(12);
    uploadTickets[ticket] = {kind, uid};
    return baseUrl + "/upload/" + kind + "/" + ticket;
}

std::string SimState::longPollServer(const std::string& key) const {
    // The client puts "http://" in front of this itself.
    std::string host = baseUrl.substr(baseUrl.find("://") + 3);
    return host + "/im/" + key.substr(0, 8);
}

const Message& SimState::sendMessage(Message m) {
    if (!world.member(m.from)) throw ServiceError(errc::BadParameter, "Unknown sender");
    if (m.chatId) {
        if (!world.chat(m.chatId)) throw ServiceError(errc::BadParameter, "Unknown chat");
        if (!world.inChat(m.from, m.chatId)) throw ServiceError(errc::AccessDenied, "Access denied: not a member of this chat");
        m.to = 0;
    } else if (!world.member(m.to) || m.to == m.from) {
        throw ServiceError(errc::BadParameter, "Invalid user id");
    }
    bool empty = m.body.empty() && m.fwd.empty() && !m.geo.is_object() &&
                 !(m.attachments.is_array() && !m.attachments.empty());
    if (empty) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: message is empty");
    if (!m.date) m.date = now();
    const Message& stored = world.addMessage(std::move(m));

    // Flags: 1 unread, 2 sent by the receiver of the event.
    std::vector<std::int64_t> members;
    if (stored.chatId) members = world.chat(stored.chatId)->users;
    else members = {stored.from, stored.to};
    for (auto uid : members) {
        int flags = 1 | (uid == stored.from ? 2 : 0);
        std::int64_t peer = stored.chatId ? 2000000000 + stored.chatId : world.dialogKey(uid, stored);
        notify(uid, Json::array({4, stored.mid, flags, peer, stored.date, stored.title, stored.body}));
    }
    return stored;
}

}  // namespace sim
