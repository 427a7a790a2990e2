// Communities and their discussion boards, from the world's "groups", "board_topics" and
// "polls" collections.
#include <algorithm>

#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

constexpr int kMaxPage = 1000;

// Whether the member is in the community's list under key ("members", "admins", "requests").
bool listed(const Json& g, const char* key, std::int64_t uid) {
    const Json* list = core::jsonArrayIf(g, key);
    return list && std::any_of(list->begin(), list->end(), [&](const Json& v) { return core::jsonToInt64(v) == uid; });
}

Json& group(Call& c, std::int64_t gid) {
    return content::require(c.state.world.mutableCollection("groups"), "gid", std::abs(gid), "community");
}

bool isMember(const Json& g, std::int64_t uid) { return listed(g, "members", uid); }
bool isAdmin(const Json& g, std::int64_t uid) { return listed(g, "admins", uid); }

// A community as the viewer's client reads it: without the world's member lists, with the
// viewer's own standing.
Json render(const Json& g, std::int64_t viewer) {
    Json out = g;
    out.erase("members");
    out.erase("admins");
    out["is_member"] = isMember(g, viewer) ? 1 : 0;
    out["is_admin"] = isAdmin(g, viewer) ? 1 : 0;
    if (const Json* m = core::jsonArrayIf(g, "members")) out["members_count"] = m->size();
    return out;
}

std::vector<Json> rendered(const std::vector<Json>& groups, std::int64_t viewer) {
    std::vector<Json> out;
    for (const auto& g : groups) out.push_back(render(g, viewer));
    return out;
}

Json groupsGet(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    std::string filter = c.params.str("filter");
    auto mine = content::select(c.state.world.collection("groups"), [&](const Json& g) {
        return isMember(g, uid) && (filter != "admin" || isAdmin(g, uid));
    });
    if (c.params.integer("extended") != 1) {
        Json out = Json::array({static_cast<std::int64_t>(mine.size())});
        for (const auto& g : mine) out.push_back(core::jsonInt64(g, "gid"));
        return out;
    }
    return content::counted(static_cast<std::int64_t>(mine.size()), rendered(mine, c.session.uid));
}

Json groupsGetById(Call& c) {
    std::vector<std::int64_t> gids;
    if (c.params.has("gids")) gids = c.params.idList("gids");
    if (c.params.has("gid")) gids.insert(gids.begin(), c.params.required("gid"));
    if (gids.empty()) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: gid or gids is undefined");
    Json out = Json::array();
    for (auto gid : gids)
        if (const Json* g = content::find(c.state.world.collection("groups"), "gid", std::abs(gid)))
            out.push_back(render(*g, c.session.uid));
    return out;
}

Json groupsSearch(Call& c) {
    std::string q = content::requiredText(c.params, "q");
    auto found = content::select(c.state.world.collection("groups"), [&](const Json& g) {
        return content::matches(core::jsonString(g, "name"), q) || content::matches(core::jsonString(g, "screen_name"), q);
    });
    return content::counted(static_cast<std::int64_t>(found.size()),
                            rendered(content::page(found, c.params, 20, kMaxPage), c.session.uid));
}

Json groupsGetMembers(Call& c) {
    const Json& g = group(c, c.params.required("gid"));
    std::vector<Json> ids;
    if (const Json* m = core::jsonArrayIf(g, "members"))
        for (const auto& uid : *m) ids.push_back(uid);
    if (c.params.str("sort") == "id_desc") std::reverse(ids.begin(), ids.end());
    Json users = Json::array();
    for (auto& id : content::page(ids, c.params, 1000, kMaxPage)) users.push_back(std::move(id));
    return {{"count", ids.size()}, {"users", std::move(users)}};
}

Json groupsIsMember(Call& c) {
    const Json& g = group(c, c.params.required("gid"));
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    int member = isMember(g, uid) ? 1 : 0;
    if (c.params.integer("extended") == 1) return {{"member", member}, {"request", listed(g, "requests", uid) ? 1 : 0}};
    return member;
}

Json groupsJoin(Call& c) {
    Json& g = group(c, c.params.required("gid"));
    std::int64_t uid = c.session.uid;
    if (isMember(g, uid)) return 1;
    // A closed community takes a request instead of a member.
    const char* key = core::jsonInt(g, "is_closed") ? "requests" : "members";
    if (!listed(g, key, uid)) {
        if (!core::jsonArrayIf(g, key)) g[key] = Json::array();
        g[key].push_back(uid);
    }
    return 1;
}

Json groupsLeave(Call& c) {
    Json& g = group(c, c.params.required("gid"));
    for (const char* key : {"members", "requests", "admins"})
        if (Json* list = const_cast<Json*>(core::jsonArrayIf(g, key)))
            list->erase(std::remove(list->begin(), list->end(), Json(c.session.uid)), list->end());
    return 1;
}

// --- board ---

Json& topics(Call& c) { return c.state.world.mutableCollection("board_topics"); }

Json& topic(Call& c, std::int64_t gid, std::int64_t tid) {
    Json* t = content::find(topics(c), "tid", tid);
    if (!t || core::jsonInt64(*t, "gid") != std::abs(gid))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: no such topic");
    return *t;
}

// The text of a board comment cut to at most `length` characters (0: whole).
std::string preview(const std::string& text, std::int64_t length) {
    if (length <= 0) return text;
    size_t chars = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) != 0x80 && chars++ == static_cast<size_t>(length))
            return text.substr(0, i);
    }
    return text;
}

Json renderTopic(const Json& t, std::int64_t previewMode, std::int64_t previewLength) {
    const Json& comments = core::jsonArrayIf(t, "comments") ? t["comments"] : Json::array();
    Json out = {{"tid", t["tid"]},
                {"owner_id", -core::jsonInt64(t, "gid")},
                {"title", t["title"]},
                {"created", t["created"]},
                {"created_by", t["created_by"]},
                {"is_closed", core::jsonInt(t, "is_closed")},
                {"is_fixed", core::jsonInt(t, "is_fixed")},
                {"comments", comments.size()}};
    if (!comments.empty()) {
        const Json& last = comments.back();
        out["updated"] = last["date"];
        out["updated_by"] = last["from_id"];
        if (previewMode & 1) out["first_comment"] = preview(core::jsonString(comments.front(), "text"), previewLength);
        if (previewMode & 2) out["last_comment"] = preview(core::jsonString(last, "text"), previewLength);
    }
    return out;
}

Json profilesOf(Call& c, std::vector<std::int64_t> uids) {
    std::sort(uids.begin(), uids.end());
    uids.erase(std::unique(uids.begin(), uids.end()), uids.end());
    Json out = Json::array();
    for (auto uid : uids) {
        Json p = c.state.world.profile(uid, {"photo", "photo_medium_rec", "screen_name", "online"});
        if (!p.is_null()) out.push_back(std::move(p));
    }
    return out;
}

Json boardGetTopics(Call& c) {
    std::int64_t gid = std::abs(c.params.required("gid"));
    const Json& g = group(c, gid);
    std::vector<std::int64_t> tids;
    if (c.params.has("tids")) tids = c.params.idList("tids");
    auto all = content::select(topics(c), [&](const Json& t) {
        return core::jsonInt64(t, "gid") == gid &&
               (tids.empty() || std::find(tids.begin(), tids.end(), core::jsonInt64(t, "tid")) != tids.end());
    });
    // Fixed topics first, then by the last comment, newest first (order -1: by creation).
    std::int64_t order = c.params.integer("order", 1);
    auto lastDate = [](const Json& t) {
        const Json* cs = core::jsonArrayIf(t, "comments");
        return cs && !cs->empty() ? core::jsonInt64(cs->back(), "date") : core::jsonInt64(t, "created");
    };
    std::stable_sort(all.begin(), all.end(), [&](const Json& a, const Json& b) {
        if (core::jsonInt(a, "is_fixed") != core::jsonInt(b, "is_fixed")) return core::jsonInt(a, "is_fixed") > core::jsonInt(b, "is_fixed");
        return order < 0 ? core::jsonInt64(a, "created") > core::jsonInt64(b, "created") : lastDate(a) > lastDate(b);
    });
    auto shown = content::page(all, c.params, 40, 100);
    std::int64_t previewMode = c.params.integer("preview");
    std::int64_t previewLength = c.params.integer("preview_length", 90);
    std::vector<Json> items;
    std::vector<std::int64_t> people;
    for (const auto& t : shown) {
        items.push_back(renderTopic(t, previewMode, previewLength));
        people.push_back(core::jsonInt64(items.back(), "created_by"));
        people.push_back(core::jsonInt64(items.back(), "updated_by"));
    }
    Json out = {{"topics", content::counted(static_cast<std::int64_t>(all.size()), items)},
                {"default_order", 1},
                {"can_add_topics", isMember(g, c.session.uid) ? core::jsonInt(g, "can_add_topics") : 0}};
    if (c.params.integer("extended") == 1) out["profiles"] = profilesOf(c, people);
    return out;
}

Json boardGetComments(Call& c) {
    const Json& t = topic(c, c.params.required("gid"), c.params.required("tid"));
    std::vector<Json> all;
    if (const Json* cs = core::jsonArrayIf(t, "comments"))
        for (const auto& comment : *cs) all.push_back(comment);
    auto shown = content::page(all, c.params, 20, 100);
    std::vector<std::int64_t> people;
    for (const auto& comment : shown) people.push_back(core::jsonInt64(comment, "from_id"));
    Json out = {{"comments", content::counted(static_cast<std::int64_t>(all.size()), shown)}};
    if (auto pollId = core::jsonNumberIf(t, "poll_id"))
        if (const Json* poll = content::find(c.state.world.collection("polls"), "poll_id", *pollId))
            out["poll"] = content::renderPoll(*poll, c.session.uid);
    if (c.params.integer("extended") == 1) out["profiles"] = profilesOf(c, people);
    return out;
}

Json boardAddTopic(Call& c) {
    std::int64_t gid = std::abs(c.params.required("gid"));
    const Json& g = group(c, gid);
    if (!isMember(g, c.session.uid)) throw ServiceError(errc::AccessDenied, "Access denied: only members may add topics");
    std::string title = content::requiredText(c.params, "title");
    std::string text = content::requiredText(c.params, "text");
    Json& all = topics(c);
    std::int64_t tid = content::nextId(all, "tid", 1);
    std::int64_t cid = 1;
    for (const auto& t : all)
        if (const Json* cs = core::jsonArrayIf(t, "comments")) cid = std::max(cid, content::nextId(*cs, "id", 1));
    std::int64_t now = c.state.now();
    all.push_back({{"tid", tid}, {"gid", gid}, {"title", title}, {"created", now}, {"created_by", c.session.uid},
                   {"is_closed", 0}, {"is_fixed", 0},
                   {"comments", Json::array({{{"id", cid}, {"from_id", c.session.uid}, {"date", now}, {"text", text}}})}});
    return tid;
}

Json boardAddComment(Call& c) {
    std::int64_t gid = c.params.required("gid");
    Json& t = topic(c, gid, c.params.required("tid"));
    if (core::jsonInt(t, "is_closed")) throw ServiceError(errc::AccessDenied, "Access denied: the topic is closed");
    std::string text = content::requiredText(c.params, "text");
    std::int64_t cid = 1;
    for (const auto& other : topics(c))
        if (const Json* cs = core::jsonArrayIf(other, "comments")) cid = std::max(cid, content::nextId(*cs, "id", 1));
    Json comment = {{"id", cid}, {"from_id", c.session.uid}, {"date", c.state.now()}, {"text", text}};
    if (c.params.has("attachments")) comment["attachments"] = c.params.str("attachments");
    t["comments"].push_back(std::move(comment));
    return cid;
}

// Closing, fixing and deleting a topic are the community's administrators' business; a
// topic's author may delete it, and a comment's author the comment.
void requireAdmin(Call& c, std::int64_t gid) {
    if (!isAdmin(group(c, gid), c.session.uid)) throw ServiceError(errc::AccessDenied, "Access denied: administrators only");
}

Json setTopicFlag(Call& c, const char* flag, int value) {
    std::int64_t gid = c.params.required("gid");
    Json& t = topic(c, gid, c.params.required("tid"));
    requireAdmin(c, gid);
    t[flag] = value;
    return 1;
}

Json boardDeleteTopic(Call& c) {
    std::int64_t gid = c.params.required("gid");
    std::int64_t tid = c.params.required("tid");
    const Json& t = topic(c, gid, tid);
    if (core::jsonInt64(t, "created_by") != c.session.uid) requireAdmin(c, gid);
    Json& all = topics(c);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& x) { return core::jsonInt64(x, "tid") == tid; }), all.end());
    return 1;
}

Json boardDeleteComment(Call& c) {
    std::int64_t gid = c.params.required("gid");
    Json& t = topic(c, gid, c.params.required("tid"));
    std::int64_t cid = c.params.required("cid");
    Json& comments = t["comments"];
    Json& comment = content::require(comments, "id", cid, "comment");
    if (core::jsonInt64(comment, "from_id") != c.session.uid) requireAdmin(c, gid);
    comments.erase(std::remove_if(comments.begin(), comments.end(), [&](const Json& x) { return core::jsonInt64(x, "id") == cid; }),
                   comments.end());
    return 1;
}

}  // namespace

void registerGroupMethods(MethodRegistry& r) {
    r.add("groups.get", groupsGet);
    r.add("groups.getById", groupsGetById);
    r.add("groups.search", groupsSearch);
    r.add("groups.getMembers", groupsGetMembers);
    r.add("groups.isMember", groupsIsMember);
    r.add("groups.join", groupsJoin);
    r.add("groups.leave", groupsLeave);
    r.add("board.getTopics", boardGetTopics);
    r.add("board.getComments", boardGetComments);
    r.add("board.addTopic", boardAddTopic);
    r.add("board.addComment", boardAddComment);
    r.add("board.deleteTopic", boardDeleteTopic);
    r.add("board.deleteComment", boardDeleteComment);
    r.add("board.closeTopic", [](Call& c) { return setTopicFlag(c, "is_closed", 1); });
    r.add("board.fixTopic", [](Call& c) { return setTopicFlag(c, "is_fixed", 1); });
    r.add("board.unfixTopic", [](Call& c) { return setTopicFlag(c, "is_fixed", 0); });
}

}  // namespace sim
