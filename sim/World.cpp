#include "sim/World.h"

#include <algorithm>
#include <unordered_map>

#include "platform/core/Utf16.h"
#include "sim/ServiceError.h"

namespace sim {
namespace {

// Profile keys that only the service itself may read.
bool isPrivateKey(const std::string& key) {
    return key == "login" || key == "password" || key == "name_cases" || key == "needs_validation";
}

void replaceBase(Json& v, const std::string& base) {
    if (v.is_string()) {
        std::string& s = v.get_ref<std::string&>();
        for (size_t at = s.find("{base}"); at != std::string::npos; at = s.find("{base}", at + base.size()))
            s.replace(at, 6, base);
    } else if (v.is_array() || v.is_object()) {
        for (auto& e : v) replaceBase(e, base);
    }
}

bool isId(const Json& v) { return v.is_number_integer() || v.is_number_unsigned(); }

// Moves every moment of a collection's items (posts, comments, photos, albums, topics, polls and
// what they hold) by shift seconds, so that a world written against its time base reads as
// recent on whatever day the service starts: the clients ask for the last weeks only.
void shiftMoments(Json& v, std::int64_t shift) {
    if (v.is_array()) {
        for (auto& e : v) shiftMoments(e, shift);
    } else if (v.is_object()) {
        for (auto it = v.begin(); it != v.end(); ++it) {
            const bool moment = it.key() == "date" || it.key() == "created" || it.key() == "updated";
            if (moment && isId(it.value()) && it.value().get<std::int64_t>() > 0)
                it.value() = it.value().get<std::int64_t>() + shift;
            else
                shiftMoments(it.value(), shift);
        }
    }
}

struct AttachmentKind {
    const char* type;
    const char* collection;
    const char* idKey;
};
constexpr AttachmentKind kAttachmentKinds[] = {
    {"photo", "photos", "pid"}, {"video", "videos", "vid"}, {"audio", "audio", "aid"},
    {"doc", "documents", "did"}, {"wall", "walls", "id"},
};

}  // namespace

std::optional<World> World::fromJson(const Json& input, const std::string& baseUrl, std::int64_t dateShift,
                                     std::string& error, bool shiftCollections) {
    if (!input.is_object()) {
        error = "the world is not a JSON object";
        return std::nullopt;
    }
    Json doc = input;
    replaceBase(doc, baseUrl);
    World w;
    w.timeBase_ = core::jsonInt64(doc, "time_base");
    w.demoUid_ = core::jsonInt64(doc, "demo_uid");

    const Json* members = core::jsonArrayIf(doc, "members");
    if (!members || members->empty()) {
        error = "the world has no members";
        return std::nullopt;
    }
    for (const auto& m : *members) {
        const Json* uid = core::jsonFind(m, "uid");
        if (!uid || !isId(*uid) || uid->get<std::int64_t>() <= 0) {
            error = "a member without a positive integer uid";
            return std::nullopt;
        }
        std::int64_t id = uid->get<std::int64_t>();
        if (w.members_.count(id)) {
            error = "member " + std::to_string(id) + " is listed twice";
            return std::nullopt;
        }
        Json copy = m;
        if (const Json* ls = core::jsonObjectIf(copy, "last_seen"))
            copy["last_seen"]["time"] = core::jsonInt64(*ls, "time") + dateShift;
        w.members_[id] = std::move(copy);
    }
    if (w.demoUid_ && !w.members_.count(w.demoUid_)) {
        error = "the demo member is not a member";
        return std::nullopt;
    }

    auto pairsOf = [&](const char* key, auto&& add) -> bool {
        const Json* list = core::jsonArrayIf(doc, key);
        if (!list) return true;
        for (const auto& p : *list) {
            if (!p.is_array() || p.size() != 2 || !isId(p[0]) || !isId(p[1]) ||
                !w.members_.count(p[0].get<std::int64_t>()) || !w.members_.count(p[1].get<std::int64_t>())) {
                error = std::string("a bad pair in \"") + key + "\": " + p.dump();
                return false;
            }
            add(p[0].get<std::int64_t>(), p[1].get<std::int64_t>());
        }
        return true;
    };
    if (!pairsOf("friends", [&](auto a, auto b) { w.friends_.insert({std::min(a, b), std::max(a, b)}); }) ||
        !pairsOf("friend_requests", [&](auto a, auto b) { w.requests_.emplace_back(a, b); }))
        return std::nullopt;

    if (const Json* chats = core::jsonArrayIf(doc, "chats")) {
        for (const auto& c : *chats) {
            Chat chat;
            chat.id = core::jsonInt64(c, "chat_id");
            chat.title = core::jsonString(c, "title");
            chat.admin = core::jsonInt64(c, "admin_id");
            if (const Json* users = core::jsonArrayIf(c, "users"))
                for (const auto& u : *users)
                    if (isId(u) && w.members_.count(u.get<std::int64_t>())) chat.users.push_back(u.get<std::int64_t>());
            if (chat.id <= 0 || w.chats_.count(chat.id) || chat.users.empty()) {
                error = "a bad chat: " + c.dump();
                return std::nullopt;
            }
            w.chats_[chat.id] = std::move(chat);
        }
    }

    if (const Json* messages = core::jsonArrayIf(doc, "messages")) {
        for (const auto& j : *messages) {
            Message m;
            m.mid = core::jsonInt64(j, "mid");
            m.from = core::jsonInt64(j, "from_id");
            m.to = core::jsonInt64(j, "to");
            m.chatId = core::jsonInt64(j, "chat_id");
            m.date = core::jsonInt64(j, "date") + dateShift;
            m.title = core::jsonString(j, "title");
            m.body = core::jsonString(j, "body");
            m.read = core::jsonInt(j, "read_state") != 0;
            if (const Json* a = core::jsonArrayIf(j, "attachments")) m.attachments = *a;
            if (const Json* g = core::jsonObjectIf(j, "geo")) m.geo = *g;
            if (const Json* f = core::jsonArrayIf(j, "fwd"))
                for (const auto& id : *f)
                    if (isId(id)) m.fwd.push_back(id.get<std::int64_t>());
            bool peerOk = m.chatId ? w.chats_.count(m.chatId) && w.inChat(m.from, m.chatId)
                                   : w.members_.count(m.to) && m.to != m.from;
            if (m.mid <= 0 || w.messages_.count(m.mid) || !w.members_.count(m.from) || !peerOk) {
                error = "a bad message: " + j.dump();
                return std::nullopt;
            }
            w.nextMid_ = std::max(w.nextMid_, m.mid + 1);
            w.messages_[m.mid] = std::move(m);
        }
    }

    static const char* kReserved[] = {"time_base", "demo_uid", "members", "friends", "friend_requests", "chats", "messages"};
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        if (std::find(std::begin(kReserved), std::end(kReserved), it.key()) == std::end(kReserved)) {
            Json& collection = w.collections_[it.key()] = it.value();
            if (shiftCollections && dateShift != 0) shiftMoments(collection, dateShift);
        }
    }
    return w;
}

const Json* World::member(std::int64_t uid) const {
    auto it = members_.find(uid);
    return it == members_.end() ? nullptr : &it->second;
}

Json* World::mutableMember(std::int64_t uid) {
    auto it = members_.find(uid);
    return it == members_.end() ? nullptr : &it->second;
}

std::int64_t World::addMember(Json member) {
    std::int64_t uid = members_.empty() ? 1 : members_.rbegin()->first + 1;
    member["uid"] = uid;
    members_[uid] = std::move(member);
    return uid;
}

std::optional<std::int64_t> World::signIn(const std::string& login, const std::string& password) const {
    if (login.empty()) return std::nullopt;
    for (const auto& [uid, m] : members_) {
        if (core::jsonString(m, "login") != login && core::jsonString(m, "mobile_phone") != login) continue;
        const Json* pw = core::jsonFind(m, "password");
        if (pw && pw->is_string() && pw->get_ref<const std::string&>() == password) return uid;
        return std::nullopt;
    }
    return std::nullopt;
}

Json World::profile(std::int64_t uid, const std::vector<std::string>& fields, const std::string& nameCase) const {
    const Json* m = member(uid);
    if (!m) return nullptr;
    Json out = {{"uid", uid}, {"first_name", core::jsonString(*m, "first_name")},
                {"last_name", core::jsonString(*m, "last_name")}};
    for (const auto& f : fields) {
        if (f == "uid" || f == "first_name" || f == "last_name" || isPrivateKey(f)) continue;
        if (const Json* v = core::jsonFind(*m, f)) out[f] = *v;
        else if (f == "online") out[f] = 0;
    }
    if (!nameCase.empty() && nameCase != "nom") {
        if (const Json* cases = core::jsonObjectIf(*m, "name_cases"))
            if (const Json* c = core::jsonObjectIf(*cases, nameCase)) {
                if (auto fn = core::jsonStringIf(*c, "first_name")) out["first_name"] = *fn;
                if (auto ln = core::jsonStringIf(*c, "last_name")) out["last_name"] = *ln;
            }
    }
    return out;
}

bool World::areFriends(std::int64_t a, std::int64_t b) const { return friends_.count({std::min(a, b), std::max(a, b)}) > 0; }

std::vector<std::int64_t> World::friendsOf(std::int64_t uid) const {
    std::vector<std::int64_t> out;
    for (const auto& [a, b] : friends_) {
        if (a == uid) out.push_back(b);
        else if (b == uid) out.push_back(a);
    }
    return out;
}

int World::pendingFriendRequests(std::int64_t uid) const {
    return static_cast<int>(std::count_if(requests_.begin(), requests_.end(), [&](const auto& r) { return r.second == uid; }));
}

std::vector<std::int64_t> World::requestsTo(std::int64_t uid) const {
    std::vector<std::int64_t> out;
    for (const auto& [from, to] : requests_)
        if (to == uid) out.push_back(from);
    return out;
}

bool World::hasRequest(std::int64_t from, std::int64_t to) const {
    return std::find(requests_.begin(), requests_.end(), std::pair{from, to}) != requests_.end();
}

void World::setFriends(std::int64_t a, std::int64_t b, bool friends) {
    if (friends) friends_.insert({std::min(a, b), std::max(a, b)});
    else friends_.erase({std::min(a, b), std::max(a, b)});
}

void World::setRequest(std::int64_t from, std::int64_t to, bool asked) {
    std::erase(requests_, std::pair{from, to});
    if (asked) requests_.emplace_back(from, to);
}

const Chat* World::chat(std::int64_t chatId) const {
    auto it = chats_.find(chatId);
    return it == chats_.end() ? nullptr : &it->second;
}

Chat* World::mutableChat(std::int64_t chatId) {
    auto it = chats_.find(chatId);
    return it == chats_.end() ? nullptr : &it->second;
}

Chat& World::addChat(Chat chat) {
    chat.id = chats_.empty() ? 1 : chats_.rbegin()->first + 1;
    return chats_[chat.id] = std::move(chat);
}

bool World::inChat(std::int64_t uid, std::int64_t chatId) const {
    const Chat* c = chat(chatId);
    return c && std::find(c->users.begin(), c->users.end(), uid) != c->users.end();
}

const Message* World::message(std::int64_t mid) const {
    auto it = messages_.find(mid);
    return it == messages_.end() ? nullptr : &it->second;
}

Message* World::mutableMessage(std::int64_t mid) {
    auto it = messages_.find(mid);
    return it == messages_.end() ? nullptr : &it->second;
}

bool World::canSee(std::int64_t viewer, const Message& m) const {
    if (m.deletedFor.count(viewer)) return false;
    if (m.chatId) return inChat(viewer, m.chatId);
    return m.from == viewer || m.to == viewer;
}

std::int64_t World::dialogKey(std::int64_t viewer, const Message& m) const {
    if (m.chatId) return -m.chatId;
    return m.from == viewer ? m.to : m.from;
}

std::vector<const Message*> World::dialog(std::int64_t viewer, std::int64_t key) const {
    std::vector<const Message*> out;
    for (const auto& [mid, m] : messages_)
        if (canSee(viewer, m) && dialogKey(viewer, m) == key) out.push_back(&m);
    return out;
}

std::vector<const Message*> World::dialogs(std::int64_t viewer) const {
    std::unordered_map<std::int64_t, const Message*> newest;
    for (const auto& [mid, m] : messages_)
        if (canSee(viewer, m)) newest[dialogKey(viewer, m)] = &m;  // ascending ids: the last wins
    std::vector<const Message*> out;
    out.reserve(newest.size());
    for (const auto& [key, m] : newest) out.push_back(m);
    std::sort(out.begin(), out.end(), [](const Message* a, const Message* b) {
        return a->date != b->date ? a->date > b->date : a->mid > b->mid;
    });
    return out;
}

Json World::render(std::int64_t viewer, const Message& m, int previewLength) const {
    Json o = {{"mid", m.mid}, {"date", m.date}, {"out", m.from == viewer ? 1 : 0}, {"from_id", m.from},
              {"read_state", m.read ? 1 : 0}};
    if (m.chatId) {
        const Chat* c = chat(m.chatId);
        o["uid"] = m.from;
        o["chat_id"] = m.chatId;
        std::string active;
        int listed = 0;
        for (auto u : c->users) {
            if (u == viewer || listed == 5) continue;
            if (!active.empty()) active += ",";
            active += std::to_string(u);
            ++listed;
        }
        o["chat_active"] = active;
        o["users_count"] = c->users.size();
        o["admin_id"] = c->admin;
        o["title"] = c->title;
    } else {
        o["uid"] = m.from == viewer ? m.to : m.from;
        if (!m.title.empty()) o["title"] = m.title;
    }
    o["body"] = previewLength > 0 ? core::utf16::substr(m.body, 0, static_cast<size_t>(previewLength)) : m.body;
    if (m.attachments.is_array() && !m.attachments.empty()) o["attachments"] = m.attachments;
    if (m.geo.is_object()) o["geo"] = m.geo;
    if (!m.fwd.empty()) {
        Json fwd = Json::array();
        for (auto id : m.fwd)
            if (const Message* f = message(id)) fwd.push_back(renderForwarded(*f, 1));
        o["fwd_messages"] = std::move(fwd);
    }
    return o;
}

Json World::renderForwarded(const Message& m, int depth) const {
    Json o = {{"uid", m.from}, {"date", m.date}, {"body", m.body}};
    if (m.attachments.is_array() && !m.attachments.empty()) o["attachments"] = m.attachments;
    if (!m.fwd.empty() && depth < 8) {
        Json fwd = Json::array();
        for (auto id : m.fwd)
            if (const Message* f = message(id)) fwd.push_back(renderForwarded(*f, depth + 1));
        o["fwd_messages"] = std::move(fwd);
    }
    return o;
}

Message& World::addMessage(Message m) {
    m.mid = nextMid_++;
    auto& slot = messages_[m.mid];
    slot = std::move(m);
    return slot;
}

int World::unreadCount(std::int64_t viewer) const {
    int n = 0;
    for (const auto& [mid, m] : messages_)
        if (m.from != viewer && !m.read && canSee(viewer, m)) ++n;
    return n;
}

const Json& World::collection(const std::string& name) const {
    static const Json kEmpty = Json::array();
    const Json* c = core::jsonFind(collections_, name);
    return c ? *c : kEmpty;
}

Json& World::mutableCollection(const std::string& name) {
    Json& c = collections_[name];
    if (c.is_null()) c = Json::array();
    return c;
}

Json World::attachmentFor(const std::string& reference) const {
    for (const auto& kind : kAttachmentKinds) {
        std::string type = kind.type;
        if (reference.compare(0, type.size(), type) != 0) continue;
        std::string rest = reference.substr(type.size());
        size_t us = rest.find('_');
        if (us == std::string::npos || us == 0) break;
        std::string ownerText = rest.substr(0, us);
        std::string idText = rest.substr(us + 1);
        if (size_t key = idText.find('_'); key != std::string::npos) idText.resize(key);  // access key
        auto digits = [](const std::string& s, bool sign) {
            size_t i = sign && !s.empty() && s[0] == '-' ? 1 : 0;
            return i < s.size() && s.find_first_not_of("0123456789", i) == std::string::npos && s.size() < 19;
        };
        if (!digits(ownerText, true) || !digits(idText, false)) break;
        std::int64_t owner = std::stoll(ownerText);
        std::int64_t id = std::stoll(idText);
        const Json& items = collection(kind.collection);
        if (items.is_array())
            for (const auto& item : items)
                if (core::jsonInt64(item, kind.idKey) == id && core::jsonInt64(item, "owner_id") == owner)
                    return {{"type", type}, {type, item}};
        return {{"type", type}, {type, {{"owner_id", owner}, {kind.idKey, id}}}};
    }
    throw ServiceError(errc::BadParameter, "Invalid attachment: " + reference);
}

}  // namespace sim
