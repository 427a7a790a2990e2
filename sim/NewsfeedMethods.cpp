// The news feed (the posts on the walls of the caller and the caller's friends), the feed of
// those posts that have comments with the newest comment of each, the search of posts by text,
// and the caller's feedback list.
#include <algorithm>
#include <cctype>
#include <set>

#include "sim/Paging.h"
#include "sim/SimState.h"
#include "sim/WallCommentSeeds.h"

namespace sim {
namespace {

const std::vector<std::string> kSourceFields = {"sex", "photo", "photo_rec", "photo_medium_rec", "online", "screen_name"};

// A batch of photos a source added, as a feed item: the count first, then the photos.
Json photoItemFor(const World& world, const Json& batch) {
    Json photos = Json::array({0});
    if (const Json* pids = core::jsonArrayIf(batch, "photos"))
        for (const auto& pid : *pids)
            for (const auto& photo : world.collection("photos"))
                if (pid.is_number_integer() && core::jsonInt64(photo, "pid") == pid.get<std::int64_t>()) photos.push_back(photo);
    photos[0] = static_cast<std::int64_t>(photos.size() - 1);
    return {{"type", "photo"},
            {"source_id", core::jsonInt64(batch, "source_id")},
            {"date", core::jsonInt64(batch, "date")},
            {"photos", std::move(photos)}};
}

// A wall post as a feed item: the post's own fields beside its source and type.
Json itemFor(const Json& post) {
    Json item = post;
    item.erase("id");
    item.erase("owner_id");
    item["type"] = "post";
    item["source_id"] = core::jsonInt64(post, "owner_id");
    item["post_id"] = core::jsonInt64(post, "id");
    return item;
}

Json newsfeedGet(Call& c) {
    const World& world = c.state.world;
    std::int64_t me = c.session.uid;
    auto friends = world.friendsOf(me);
    std::set<std::int64_t> sources(friends.begin(), friends.end());
    sources.insert(me);
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");

    std::vector<const Json*> posts;
    for (const auto& post : world.collection("walls")) {
        std::int64_t date = core::jsonInt64(post, "date");
        if (!sources.count(core::jsonInt64(post, "owner_id"))) continue;
        if ((start && date < *start) || (end && date > *end)) continue;
        posts.push_back(&post);
    }
    // The photos the sources added stand between the posts by their dates.
    for (const auto& batch : world.collection("feed_photos")) {
        std::int64_t date = core::jsonInt64(batch, "date");
        if (!sources.count(core::jsonInt64(batch, "source_id"))) continue;
        if ((start && date < *start) || (end && date > *end)) continue;
        posts.push_back(&batch);
    }
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });

    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 50}});
    auto shown = page(posts, paging);
    Json items = Json::array();
    std::vector<std::int64_t> people;
    auto mention = [&](std::int64_t uid) {
        if (uid > 0 && std::find(people.begin(), people.end(), uid) == people.end()) people.push_back(uid);
    };
    for (const Json* post : shown) {
        if (post->contains("photos")) {
            items.push_back(photoItemFor(world, *post));
            mention(core::jsonInt64(*post, "source_id"));
            continue;
        }
        items.push_back(itemFor(*post));
        mention(core::jsonInt64(*post, "owner_id"));
        mention(core::jsonInt64(*post, "from_id"));
    }
    Json profiles = Json::array();
    for (auto uid : people)
        if (Json p = world.profile(uid, kSourceFields); !p.is_null()) profiles.push_back(std::move(p));

    Json out = {{"items", std::move(items)}, {"profiles", std::move(profiles)}, {"groups", Json::array()}};
    std::int64_t next = paging.integer("offset") + static_cast<std::int64_t>(shown.size());
    if (next < static_cast<std::int64_t>(posts.size())) {
        out["new_offset"] = next;
        out["new_from"] = std::to_string(next);
    }
    return out;
}

std::vector<Json*> feedPosts(Call& c) {
    std::int64_t me = c.session.uid;
    auto friends = c.state.world.friendsOf(me);
    std::set<std::int64_t> sources(friends.begin(), friends.end());
    sources.insert(me);
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");
    std::vector<Json*> posts;
    for (auto& post : c.state.world.mutableCollection("walls")) {
        std::int64_t date = core::jsonInt64(post, "date");
        if (!sources.count(core::jsonInt64(post, "owner_id"))) continue;
        if ((start && date < *start) || (end && date > *end)) continue;
        posts.push_back(&post);
    }
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });
    return posts;
}

// The newest comment of a post, made with its others when first read.
Json lastComment(Call& c, Json& post) {
    seedCommentsOfWallPost(c, post);
    const std::int64_t owner = core::jsonInt64(post, "owner_id"), id = core::jsonInt64(post, "id");
    const Json* last = nullptr;
    for (const auto& comment : c.state.world.collection("wall_comments"))
        if (core::jsonInt64(comment, "owner_id") == owner && core::jsonInt64(comment, "post_id") == id &&
            (!last || core::jsonInt64(comment, "date") >= core::jsonInt64(*last, "date")))
            last = &comment;
    if (!last) return nullptr;
    return {{"id", core::jsonInt64(*last, "id")}, {"from_id", core::jsonInt64(*last, "from_id")},
            {"date", core::jsonInt64(*last, "date")}, {"text", core::jsonString(*last, "text")}};
}

void addProfiles(Call& c, Json& out, const std::vector<std::int64_t>& uids) {
    Json profiles = Json::array();
    std::set<std::int64_t> seen;
    for (auto uid : uids)
        if (uid > 0 && seen.insert(uid).second)
            if (Json p = c.state.world.profile(uid, kSourceFields); !p.is_null()) profiles.push_back(std::move(p));
    out["profiles"] = std::move(profiles);
    out["groups"] = Json::array();
}

// The board topics the caller has written in, in the caller's communities: the comments feed
// lists them beside the posts, and the answers list the comments that followed the caller's.
struct Topic {
    const Json* topic = nullptr;
    const Json* group = nullptr;
};

std::vector<Topic> writtenTopics(Call& c) {
    const std::int64_t me = c.session.uid;
    std::vector<Topic> found;
    const Json& groups = c.state.world.collection("groups");
    for (const auto& topic : c.state.world.collection("board_topics")) {
        const Json* comments = core::jsonArrayIf(topic, "comments");
        if (!comments || comments->empty()) continue;
        const bool wrote = std::any_of(comments->begin(), comments->end(),
                                       [&](const Json& m) { return core::jsonInt64(m, "from_id") == me; });
        if (!wrote) continue;
        for (const auto& g : groups) {
            if (core::jsonInt64(g, "gid") != core::jsonInt64(topic, "gid")) continue;
            const Json* members = core::jsonArrayIf(g, "members");
            if (members && std::find(members->begin(), members->end(), Json(me)) != members->end())
                found.push_back({&topic, &g});
        }
    }
    return found;
}

Json boardComment(const Json& comment) {
    return {{"id", core::jsonInt64(comment, "id")}, {"from_id", core::jsonInt64(comment, "from_id")},
            {"date", core::jsonInt64(comment, "date")}, {"text", core::jsonString(comment, "text")}};
}

Json topicParent(const Topic& t) {
    const Json& topic = *t.topic;
    return {{"id", core::jsonInt64(topic, "tid")}, {"owner_id", -core::jsonInt64(topic, "gid")},
            {"title", core::jsonString(topic, "title")}, {"created", core::jsonInt64(topic, "created")},
            {"created_by", core::jsonInt64(topic, "created_by")},
            {"comments", static_cast<std::int64_t>(topic["comments"].size())},
            {"is_closed", core::jsonInt64(topic, "is_closed")}, {"is_fixed", core::jsonInt64(topic, "is_fixed")}};
}

Json groupsOf(const std::vector<const Json*>& groups) {
    Json out = Json::array();
    std::set<std::int64_t> seen;
    for (const Json* g : groups) {
        if (!seen.insert(core::jsonInt64(*g, "gid")).second) continue;
        Json info = {{"gid", core::jsonInt64(*g, "gid")}, {"type", core::jsonString(*g, "type")},
                     {"is_closed", core::jsonInt64(*g, "is_closed")}};
        for (const char* key : {"name", "screen_name", "photo", "photo_medium", "photo_big"})
            info[key] = core::jsonString(*g, key);
        out.push_back(std::move(info));
    }
    return out;
}

// The feed's posts that have comments, each with its newest comment, and the board topics the
// caller has written in, each with its newest comment; the posts by their date, the topics by
// their newest comment's, newest first.
Json newsfeedGetComments(Call& c) {
    struct Entry {
        std::int64_t date;
        Json* post = nullptr;
        Topic topic;
    };
    std::vector<Entry> entries;
    for (Json* post : feedPosts(c))
        if (core::jsonInt64((*post)["comments"], "count") > 0) entries.push_back({core::jsonInt64(*post, "date"), post, {}});
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");
    for (const Topic& t : writtenTopics(c)) {
        const std::int64_t date = core::jsonInt64((*t.topic)["comments"].back(), "date");
        if ((start && date < *start) || (end && date > *end)) continue;
        entries.push_back({date, nullptr, t});
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 20}});
    Json items = Json::array();
    std::vector<std::int64_t> people;
    std::vector<const Json*> groups;
    for (const Entry& e : page(entries, paging)) {
        if (!e.post) {
            const Json& topic = *e.topic.topic;
            const Json last = boardComment(topic["comments"].back());
            Json comments = {{"count", static_cast<std::int64_t>(topic["comments"].size())},
                             {"can_post", core::jsonInt64(topic, "is_closed") ? 0 : 1},
                             {"list", Json::array({last})}};
            items.push_back({{"type", "topic"}, {"source_id", -core::jsonInt64(topic, "gid")},
                             {"post_id", core::jsonInt64(topic, "tid")}, {"date", e.date},
                             {"text", core::jsonString(topic, "title")}, {"comments", std::move(comments)}});
            people.push_back(core::jsonInt64(last, "from_id"));
            groups.push_back(e.topic.group);
            continue;
        }
        Json item = itemFor(*e.post);
        Json last = lastComment(c, *e.post);
        Json comments = (*e.post)["comments"];
        comments["list"] = last.is_null() ? Json::array() : Json::array({last});
        item["comments"] = std::move(comments);
        people.push_back(core::jsonInt64(*e.post, "owner_id"));
        people.push_back(core::jsonInt64(*e.post, "from_id"));
        if (!last.is_null()) people.push_back(core::jsonInt64(last, "from_id"));
        items.push_back(std::move(item));
    }
    Json out = {{"items", std::move(items)}};
    addProfiles(c, out, people);
    out["groups"] = groupsOf(groups);
    return out;
}

std::string lowered(std::string text) {
    for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text;
}

// Every wall post whose text holds the query, newest first, with "new_offset" while more
// are left.
Json newsfeedSearch(Call& c) {
    const std::string q = lowered(c.params.str("q"));
    std::vector<const Json*> posts;
    if (!q.empty())
        for (const auto& post : c.state.world.collection("walls"))
            if (lowered(core::jsonString(post, "text")).find(q) != std::string::npos) posts.push_back(&post);
    std::stable_sort(posts.begin(), posts.end(),
                     [](const Json* a, const Json* b) { return core::jsonInt64(*a, "date") > core::jsonInt64(*b, "date"); });
    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 30}});
    auto shown = page(posts, paging);
    Json items = Json::array();
    std::vector<std::int64_t> people;
    for (const Json* post : shown) {
        Json item = *post;
        item.erase("comments_seeded");
        items.push_back(std::move(item));
        people.push_back(core::jsonInt64(*post, "from_id"));
    }
    Json out = {{"items", std::move(items)}, {"count", static_cast<std::int64_t>(posts.size())}};
    addProfiles(c, out, people);
    std::int64_t next = paging.integer("offset") + static_cast<std::int64_t>(shown.size());
    if (next < static_cast<std::int64_t>(posts.size())) {
        out["new_offset"] = next;
        out["new_from"] = std::to_string(next);
    }
    return out;
}

// The caller's feedback, newest first: what other members wrote on the caller's wall, who
// liked and who last commented the caller's own posts, and who asked to be friends.
Json notificationsGet(Call& c) {
    World& world = c.state.world;
    std::int64_t me = c.session.uid;
    auto start = c.params.optInteger("start_time");
    auto end = c.params.optInteger("end_time");
    struct Entry {
        std::int64_t date;
        Json item;
    };
    std::vector<Entry> entries;
    std::vector<std::int64_t> people;
    auto friends = world.friendsOf(me);
    for (auto& post : world.mutableCollection("walls")) {
        if (core::jsonInt64(post, "owner_id") != me) continue;
        const std::int64_t date = core::jsonInt64(post, "date");
        const std::int64_t author = core::jsonInt64(post, "from_id");
        Json parent = {{"id", core::jsonInt64(post, "id")}, {"to_id", me}, {"from_id", author}, {"date", date},
                       {"text", core::jsonString(post, "text")}};
        if (author != me) {
            Json feedback = {{"id", core::jsonInt64(post, "id")}, {"owner_id", author}, {"to_id", me},
                             {"date", date}, {"text", core::jsonString(post, "text")}};
            entries.push_back({date, {{"type", "wall"}, {"date", date}, {"feedback", std::move(feedback)}}});
            people.push_back(author);
            continue;
        }
        // The member's own posts: their likers (the first friends, as many as the count says,
        // up to five) an hour after, and their newest comment by someone else.
        const std::int64_t likes = core::jsonInt64(post["likes"], "count");
        if (likes > 0 && !friends.empty()) {
            Json likers = Json::array();
            for (std::size_t i = 0; i < friends.size() && static_cast<std::int64_t>(i) < std::min<std::int64_t>(likes, 5); ++i) {
                likers.push_back({{"owner_id", friends[i]}});
                people.push_back(friends[i]);
            }
            entries.push_back({date + 3600, {{"type", "like_post"}, {"date", date + 3600}, {"feedback", std::move(likers)},
                                             {"parent", parent}}});
        }
        Json last = lastComment(c, post);
        if (!last.is_null() && core::jsonInt64(last, "from_id") != me) {
            const std::int64_t when = core::jsonInt64(last, "date");
            Json feedback = {{"id", core::jsonInt64(last, "id")}, {"from_id", core::jsonInt64(last, "from_id")},
                             {"date", when}, {"text", core::jsonString(last, "text")}};
            entries.push_back({when, {{"type", "comment_post"}, {"date", when}, {"feedback", std::move(feedback)},
                                      {"parent", parent}}});
            people.push_back(core::jsonInt64(last, "from_id"));
        }
    }
    // Answers in the board topics the caller has written in: the newest comment that followed the
    // caller's own in each.
    for (const Topic& t : writtenTopics(c)) {
        const Json& comments = (*t.topic)["comments"];
        const Json* reply = nullptr;
        bool after = false;
        for (const auto& m : comments) {
            if (core::jsonInt64(m, "from_id") == me) after = true;
            else if (after) reply = &m;
        }
        if (!reply) continue;
        const std::int64_t when = core::jsonInt64(*reply, "date");
        entries.push_back({when, {{"type", "reply_topic"}, {"date", when}, {"feedback", boardComment(*reply)},
                                  {"parent", topicParent(t)}}});
        people.push_back(core::jsonInt64(*reply, "from_id"));
    }
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.date > b.date; });
    std::vector<const Json*> kept;
    for (const auto& e : entries)
        if ((!start || e.date >= *start) && (!end || e.date <= *end)) kept.push_back(&e.item);
    Params paging = c.params;
    if (!paging.has("count")) paging = Params(Json{{"offset", c.params.integer("offset")}, {"count", 30}});
    Json items = Json::array({static_cast<std::int64_t>(kept.size())});
    for (const Json* item : page(kept, paging)) items.push_back(*item);
    Json out = {{"count", static_cast<std::int64_t>(kept.size())}, {"items", std::move(items)}};
    addProfiles(c, out, people);
    return out;
}

}  // namespace

void registerNewsfeedMethods(MethodRegistry& r) {
    r.add("newsfeed.get", newsfeedGet);
    r.add("newsfeed.getComments", newsfeedGetComments);
    r.add("newsfeed.search", newsfeedSearch);
    r.add("notifications.get", notificationsGet);
    r.add("notifications.markAsViewed", [](Call&) { return Json(1); });
}

}  // namespace sim
