// Dialogs, history, sending, read marks, chats and the long-poll server address.
#include <algorithm>

#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

constexpr std::int64_t kMaxCount = 200;
constexpr std::int64_t kChatPeerBase = 2000000000;

std::int64_t countParam(const Params& p, std::int64_t fallback) {
    return std::clamp<std::int64_t>(p.integer("count", fallback), 0, kMaxCount);
}

int previewLength(const Params& p) { return static_cast<int>(std::clamp<std::int64_t>(p.integer("preview_length"), 0, 100000)); }

// The dialog a call names by "uid" or "chat_id", as a dialog key; refused when it names none
// or a chat the caller is not in.
const Chat& requireChat(const Call& c, std::int64_t chatId) {
    const Chat* chat = c.state.world.chat(chatId);
    if (!chat) throw ServiceError(errc::BadParameter, "Invalid parameter: no such chat");
    if (!c.state.world.inChat(c.session.uid, chatId)) throw ServiceError(errc::AccessDenied, "Access denied: not a member of this chat");
    return *chat;
}

std::int64_t dialogParam(const Call& c) {
    if (auto chat = c.params.optInteger("chat_id"); chat && *chat) return -requireChat(c, *chat).id;
    if (auto uid = c.params.optInteger("uid"); uid && *uid > 0) {
        if (!c.state.world.member(*uid)) throw ServiceError(errc::BadParameter, "Invalid user id");
        return *uid;
    }
    throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: uid or chat_id is undefined");
}

Json countedList(const Call& c, const std::vector<const Message*>& list, size_t total, int preview) {
    Json out = Json::array({total});
    for (const Message* m : list) out.push_back(c.state.world.render(c.session.uid, *m, preview));
    return out;
}

Json getDialogs(Call& c) {
    const World& w = c.state.world;
    std::vector<const Message*> all = w.dialogs(c.session.uid);
    if (c.params.has("uid") || c.params.has("chat_id")) {
        std::int64_t key = dialogParam(c);
        std::erase_if(all, [&](const Message* m) { return w.dialogKey(c.session.uid, *m) != key; });
    }
    auto offset = static_cast<size_t>(std::max<std::int64_t>(0, c.params.integer("offset")));
    auto count = static_cast<size_t>(countParam(c.params, 20));
    std::vector<const Message*> page;
    for (size_t i = offset; i < all.size() && page.size() < count; ++i) page.push_back(all[i]);
    return countedList(c, page, all.size(), previewLength(c.params));
}

Json getHistory(Call& c) {
    std::int64_t key = dialogParam(c);
    std::vector<const Message*> list = c.state.world.dialog(c.session.uid, key);  // oldest first
    bool rev = c.params.integer("rev") != 0;
    if (!rev) std::reverse(list.begin(), list.end());
    std::int64_t start = 0;
    if (auto startMid = c.params.optInteger("start_mid")) {
        auto it = std::find_if(list.begin(), list.end(), [&](const Message* m) {
            return rev ? m->mid >= *startMid : m->mid <= *startMid;
        });
        start = it - list.begin();
    }
    start = std::max<std::int64_t>(0, start + c.params.integer("offset"));
    auto count = countParam(c.params, 20);
    std::vector<const Message*> page;
    for (auto i = start; i < static_cast<std::int64_t>(list.size()) && static_cast<std::int64_t>(page.size()) < count; ++i)
        page.push_back(list[static_cast<size_t>(i)]);
    return countedList(c, page, list.size(), 0);
}

Json getById(Call& c) {
    // "mid" may arrive as a plucked list from a script, so both names take lists.
    std::vector<std::int64_t> ids = c.params.idList("mid");
    for (auto id : c.params.idList("mids")) ids.push_back(id);
    if (ids.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: mids is undefined");
    std::vector<const Message*> found;
    for (auto id : ids) {
        const Message* m = c.state.world.message(id);
        if (m && c.state.world.canSee(c.session.uid, *m) && std::find(found.begin(), found.end(), m) == found.end())
            found.push_back(m);
    }
    return countedList(c, found, found.size(), previewLength(c.params));
}

Json send(Call& c) {
    Message m;
    m.from = c.session.uid;
    std::int64_t key = dialogParam(c);
    if (key < 0) m.chatId = -key;
    else m.to = key;
    m.body = c.params.str("message");
    m.title = c.params.str("title");
    World& w = c.state.world;
    std::string refs = c.params.str("attachment");
    for (size_t pos = 0; pos < refs.size();) {
        size_t comma = refs.find(',', pos);
        std::string ref = refs.substr(pos, comma == std::string::npos ? std::string::npos : comma - pos);
        pos = comma == std::string::npos ? refs.size() : comma + 1;
        if (ref.empty()) continue;
        if (!m.attachments.is_array()) m.attachments = Json::array();
        m.attachments.push_back(w.attachmentFor(ref));
    }
    for (auto id : c.params.idList("forward_messages")) {
        const Message* f = w.message(id);
        if (!f || !w.canSee(c.session.uid, *f)) throw ServiceError(errc::BadParameter, "Invalid parameter: forward_messages");
        m.fwd.push_back(id);
    }
    if (c.params.has("lat") && c.params.has("long"))
        m.geo = {{"type", "point"}, {"coordinates", c.params.str("lat") + " " + c.params.str("long")}};
    return c.state.sendMessage(std::move(m)).mid;
}

Json markAsRead(Call& c) {
    World& w = c.state.world;
    for (auto id : c.params.idList("mids")) {
        Message* m = w.mutableMessage(id);
        if (!m || m->read || m->from == c.session.uid || !w.canSee(c.session.uid, *m)) continue;
        m->read = true;
        // Flag 1 (unread) is reset for the reader and for the author.
        for (auto uid : {c.session.uid, m->from}) {
            std::int64_t peer = m->chatId ? kChatPeerBase + m->chatId : w.dialogKey(uid, *m);
            c.state.notify(uid, Json::array({3, m->mid, 1, peer}));
        }
    }
    return 1;
}

Json getLongPollServer(Call& c) {
    std::string key = SimState::randomHex(16);
    c.state.longPollKeys[key] = c.session.uid;
    return {{"key", key}, {"server", c.state.longPollServer(key)}, {"ts", c.state.events.ts()}};
}

const Chat& chatParam(const Call& c) { return requireChat(c, c.params.required("chat_id")); }

Json getChat(Call& c) {
    const Chat& chat = chatParam(c);
    return {{"chat_id", chat.id}, {"type", "chat"}, {"title", chat.title}, {"admin_id", chat.admin}, {"users", chat.users}};
}

Json getChatUsers(Call& c) {
    const Chat& chat = chatParam(c);
    auto fields = c.params.words("fields");
    if (fields.empty()) return chat.users;
    Json out = Json::array();
    for (auto uid : chat.users) {
        Json p = c.state.world.profile(uid, fields);
        p["invited_by"] = chat.admin;
        out.push_back(std::move(p));
    }
    return out;
}

}  // namespace

void registerMessageMethods(MethodRegistry& r) {
    r.add("messages.getDialogs", getDialogs);
    r.add("messages.getHistory", getHistory);
    r.add("messages.getById", getById);
    r.add("messages.send", send);
    r.add("messages.markAsRead", markAsRead);
    r.add("messages.getLongPollServer", getLongPollServer);
    r.add("messages.getChat", getChat);
    r.add("messages.getChatUsers", getChatUsers);
}

}  // namespace sim
