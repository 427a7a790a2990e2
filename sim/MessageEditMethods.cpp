// Listing and searching messages, deleting and restoring them, read marks set back, typing,
// chat management and a member's last activity.
#include <algorithm>
#include <cctype>

#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

constexpr std::int64_t kMaxCount = 200;

// The page of a newest-first list that "offset" and "count" name, as a counted list.
Json page(const Call& c, const std::vector<const Message*>& list, std::int64_t fallbackCount) {
    auto offset = static_cast<size_t>(std::max<std::int64_t>(0, c.params.integer("offset")));
    auto count = static_cast<size_t>(std::clamp<std::int64_t>(c.params.integer("count", fallbackCount), 0, kMaxCount));
    int preview = static_cast<int>(std::clamp<std::int64_t>(c.params.integer("preview_length"), 0, 100000));
    Json out = Json::array({list.size()});
    for (size_t i = offset; i < list.size() && i - offset < count; ++i)
        out.push_back(c.state.world.render(c.session.uid, *list[i], preview));
    return out;
}

// Every message the caller sees, newest first, that passes the filter.
template <class Filter>
std::vector<const Message*> visible(const Call& c, Filter keep) {
    std::vector<const Message*> out;
    for (const auto& [mid, m] : c.state.world.messages())
        if (c.state.world.canSee(c.session.uid, m) && keep(m)) out.push_back(&m);
    std::reverse(out.begin(), out.end());
    return out;
}

Chat& chatOfCaller(Call& c) {
    Chat* chat = c.state.world.mutableChat(c.params.required("chat_id"));
    if (!chat) throw ServiceError(errc::BadParameter, "Invalid parameter: no such chat");
    if (std::find(chat->users.begin(), chat->users.end(), c.session.uid) == chat->users.end())
        throw ServiceError(errc::AccessDenied, "Access denied: not a member of this chat");
    return *chat;
}

std::int64_t memberParam(const Call& c, const std::string& name) {
    std::int64_t uid = c.params.required(name);
    if (!c.state.world.member(uid)) throw ServiceError(errc::BadParameter, "Invalid user id");
    return uid;
}

bool containsFolded(const std::string& text, const std::string& q) {
    auto lower = [](std::string s) {
        for (char& ch : s) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
        return s;
    };
    return lower(text).find(lower(q)) != std::string::npos;
}

std::string requiredText(const Call& c, const std::string& name) {
    std::string v = c.params.str(name);
    if (v.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: " + name + " is undefined");
    return v;
}

Json get(Call& c) {
    bool outgoing = c.params.integer("out") != 0;
    return page(c, visible(c, [&](const Message& m) { return (m.from == c.session.uid) == outgoing; }), 20);
}

Json search(Call& c) {
    std::string q = requiredText(c, "q");
    return page(c, visible(c, [&](const Message& m) { return containsFolded(m.body, q); }), 20);
}

Json searchDialogs(Call& c) {
    std::string q = requiredText(c, "q");
    const World& w = c.state.world;
    Json out = Json::array();
    auto fields = c.params.words("fields");
    for (auto uid : w.friendsOf(c.session.uid)) {
        Json p = w.profile(uid, fields);
        if (containsFolded(core::jsonString(p, "first_name") + " " + core::jsonString(p, "last_name"), q)) {
            p["type"] = "profile";
            out.push_back(std::move(p));
        }
    }
    for (const auto& [id, chat] : w.chats())
        if (w.inChat(c.session.uid, id) && containsFolded(chat.title, q))
            out.push_back({{"type", "chat"}, {"chat_id", id}, {"title", chat.title}, {"admin_id", chat.admin}, {"users", chat.users}});
    return out;
}

Json deleteMessages(Call& c) {
    auto ids = c.params.idList("mids");
    if (ids.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: mids is undefined");
    for (auto id : ids) {
        Message* m = c.state.world.mutableMessage(id);
        if (m && c.state.world.canSee(c.session.uid, *m)) m->deletedFor.insert(c.session.uid);
    }
    return 1;
}

Json restore(Call& c) {
    Message* m = c.state.world.mutableMessage(c.params.required("mid"));
    if (!m || !m->deletedFor.erase(c.session.uid)) throw ServiceError(errc::BadParameter, "Invalid parameter: mid");
    return 1;
}

Json deleteDialog(Call& c) {
    World& w = c.state.world;
    std::int64_t key;
    if (auto chat = c.params.optInteger("chat_id"); chat && *chat) key = -chatOfCaller(c).id;
    else key = memberParam(c, "uid");
    for (const Message* m : w.dialog(c.session.uid, key)) w.mutableMessage(m->mid)->deletedFor.insert(c.session.uid);
    return 1;
}

Json markAsNew(Call& c) {
    for (auto id : c.params.idList("mids")) {
        Message* m = c.state.world.mutableMessage(id);
        if (m && m->from != c.session.uid && c.state.world.canSee(c.session.uid, *m)) m->read = false;
    }
    return 1;
}

Json setActivity(Call& c) {
    if (c.params.str("type") != "typing") throw ServiceError(errc::BadParameter, "Invalid parameter: type");
    if (auto chat = c.params.optInteger("chat_id"); chat && *chat) {
        const Chat& ch = chatOfCaller(c);
        for (auto uid : ch.users)
            if (uid != c.session.uid) c.state.notify(uid, Json::array({62, c.session.uid, ch.id}));
    } else {
        c.state.notify(memberParam(c, "uid"), Json::array({61, c.session.uid, 1}));
    }
    return 1;
}

Json createChat(Call& c) {
    Chat chat;
    chat.title = requiredText(c, "title");
    chat.admin = c.session.uid;
    chat.users.push_back(c.session.uid);
    for (auto uid : c.params.idList("uids")) {
        if (!c.state.world.member(uid)) throw ServiceError(errc::BadParameter, "Invalid parameter: uids");
        if (std::find(chat.users.begin(), chat.users.end(), uid) == chat.users.end()) chat.users.push_back(uid);
    }
    if (chat.users.size() < 2) throw ServiceError(errc::BadParameter, "Invalid parameter: uids");
    return c.state.world.addChat(std::move(chat)).id;
}

Json editChat(Call& c) {
    chatOfCaller(c).title = requiredText(c, "title");
    return 1;
}

Json addChatUser(Call& c) {
    Chat& chat = chatOfCaller(c);
    std::int64_t uid = memberParam(c, "uid");
    if (std::find(chat.users.begin(), chat.users.end(), uid) == chat.users.end()) chat.users.push_back(uid);
    return 1;
}

Json removeChatUser(Call& c) {
    Chat& chat = chatOfCaller(c);
    std::int64_t uid = memberParam(c, "uid");
    // Members leave on their own; only the admin removes others.
    if (uid != c.session.uid && chat.admin != c.session.uid) throw ServiceError(errc::AccessDenied, "Access denied: not the chat's admin");
    std::erase(chat.users, uid);
    return 1;
}

Json getLastActivity(Call& c) {
    const Json& m = *c.state.world.member(memberParam(c, "uid"));
    std::int64_t time = 0;
    if (const Json* ls = core::jsonObjectIf(m, "last_seen")) time = core::jsonInt64(*ls, "time");
    return {{"online", core::jsonInt(m, "online")}, {"time", time}};
}

}  // namespace

void registerMessageEditMethods(MethodRegistry& r) {
    r.add("messages.get", get);
    r.add("messages.search", search);
    r.add("messages.searchDialogs", searchDialogs);
    r.add("messages.delete", deleteMessages);
    r.add("messages.restore", restore);
    r.add("messages.deleteDialog", deleteDialog);
    r.add("messages.markAsNew", markAsNew);
    r.add("messages.setActivity", setActivity);
    r.add("messages.createChat", createChat);
    r.add("messages.editChat", editChat);
    r.add("messages.addChatUser", addChatUser);
    r.add("messages.removeChatUser", removeChatUser);
    r.add("messages.getLastActivity", getLastActivity);
}

}  // namespace sim
