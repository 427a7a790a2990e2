// Comments on wall posts and photos, kept in the world's "wall_comments" and "photo_comments"
// collections. A wall post of the demo world carries only its comment count; its comments are
// made the first time they are read, from the wall owner's friends, so that the counts the
// walls show and the comments the screens load agree.
#include <algorithm>

#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

const char* const kSeedTexts[] = {"Great!", "Отлично!", "Agreed.", "Когда следующая встреча?", "Nice one :)",
                                  "Согласен", "Where was this?", "Красиво!"};

Json& wallComments(Call& c) { return c.state.world.mutableCollection("wall_comments"); }
Json& photoComments(Call& c) { return c.state.world.mutableCollection("photo_comments"); }

Json* findPost(Call& c, std::int64_t owner, std::int64_t postId) {
    for (auto& post : c.state.world.mutableCollection("walls"))
        if (core::jsonInt64(post, "owner_id") == owner && core::jsonInt64(post, "id") == postId) return &post;
    return nullptr;
}

Json& requirePost(Call& c, std::int64_t owner, std::int64_t postId) {
    Json* post = findPost(c, owner, postId);
    if (!post) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: post_id");
    return *post;
}

void setCommentCount(Json& post, std::int64_t count) {
    if (!post["comments"].is_object()) post["comments"] = {{"can_post", 1}};
    post["comments"]["count"] = count;
}

// The post's comments as its count promises them, made once.
void seedWallComments(Call& c, Json& post) {
    if (core::jsonInt(post, "comments_seeded")) return;
    post["comments_seeded"] = 1;
    std::int64_t owner = core::jsonInt64(post, "owner_id"), postId = core::jsonInt64(post, "id");
    std::int64_t want = core::jsonInt64(post["comments"], "count");
    std::vector<std::int64_t> authors = owner > 0 ? c.state.world.friendsOf(owner) : std::vector<std::int64_t>{};
    if (authors.empty()) authors.push_back(c.state.world.member(owner) ? owner : c.session.uid);
    Json& all = wallComments(c);
    std::int64_t cid = content::nextId(all, "id", 1);
    std::int64_t date = core::jsonInt64(post, "date");
    for (std::int64_t i = 0; i < want; ++i) {
        Json comment = {{"id", cid++}, {"owner_id", owner}, {"post_id", postId},
                        {"from_id", authors[static_cast<size_t>(i) % authors.size()]}, {"date", date + 600 * (i + 1)},
                        {"text", kSeedTexts[i % std::size(kSeedTexts)]}};
        // Every third comment answers the one before it.
        if (i % 3 == 2) {
            comment["reply_to_cid"] = cid - 2;
            comment["reply_to_uid"] = authors[static_cast<size_t>(i - 1) % authors.size()];
        }
        all.push_back(std::move(comment));
    }
}

// The likes of a comment as the member sees them.
Json commentLikes(Call& c, std::int64_t owner, std::int64_t cid) {
    std::int64_t count = 0, mine = 0;
    for (const auto& entry : c.state.world.collection("likes"))
        if (core::jsonString(entry, "type") == "comment" && core::jsonInt64(entry, "owner_id") == owner &&
            core::jsonInt64(entry, "item_id") == cid)
            if (const Json* users = core::jsonArrayIf(entry, "users")) {
                count = static_cast<std::int64_t>(users->size());
                mine = std::find(users->begin(), users->end(), Json(c.session.uid)) != users->end() ? 1 : 0;
            }
    return {{"count", count}, {"user_likes", mine}, {"can_like", 1}};
}

// A page of the comments that pass keep: oldest first, or newest first for sort "desc";
// each without the keys that only place it in the world.
Json commentPage(Call& c, const Json& all, const std::function<bool(const Json&)>& keep, std::int64_t owner,
                 std::initializer_list<const char*> placeKeys) {
    auto found = content::select(all, keep);
    std::stable_sort(found.begin(), found.end(),
                     [](const Json& a, const Json& b) { return core::jsonInt64(a, "date") < core::jsonInt64(b, "date"); });
    if (c.params.str("sort") == "desc") std::reverse(found.begin(), found.end());
    std::vector<Json> out;
    for (auto& m : content::page(found, c.params, 20, 100)) {
        for (const char* key : placeKeys) m.erase(key);
        if (c.params.integer("need_likes") == 1) m["likes"] = commentLikes(c, owner, core::jsonInt64(m, "id"));
        out.push_back(std::move(m));
    }
    return content::counted(static_cast<std::int64_t>(found.size()), out);
}

// A comment that answers another names it and its author.
void setReplyTarget(Call& c, const Json& all, std::int64_t owner, Json& comment) {
    auto reply = c.params.optInteger("reply_to_cid");
    if (!reply) return;
    const Json* answered = content::find(all, "id", *reply, &owner);
    if (!answered) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: reply_to_cid");
    comment["reply_to_cid"] = *reply;
    comment["reply_to_uid"] = core::jsonInt64(*answered, "from_id");
}

// The author of a comment or the owner of what it comments deletes it; answers the comment
// as it was.
Json removeComment(Call& c, Json& all) {
    std::int64_t cid = c.params.required("cid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    Json m = content::require(all, "id", cid, "comment", &owner);
    if (core::jsonInt64(m, "from_id") != c.session.uid && owner != c.session.uid && !content::adminOf(c, owner))
        throw ServiceError(errc::AccessDenied, "Access denied: not your comment");
    all.erase(std::remove_if(all.begin(), all.end(),
                             [&](const Json& x) { return core::jsonInt64(x, "id") == cid && core::jsonInt64(x, "owner_id") == owner; }),
              all.end());
    return m;
}

Json wallGetComments(Call& c) {
    std::int64_t postId = c.params.required("post_id");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    seedWallComments(c, requirePost(c, owner, postId));
    return commentPage(
        c, wallComments(c),
        [&](const Json& m) { return core::jsonInt64(m, "post_id") == postId && core::jsonInt64(m, "owner_id") == owner; },
        owner, {"post_id", "owner_id"});
}

Json wallAddComment(Call& c) {
    std::int64_t postId = c.params.required("post_id");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    Json& post = requirePost(c, owner, postId);
    if (core::jsonHas(post["comments"], "can_post") && !core::jsonInt(post["comments"], "can_post"))
        throw ServiceError(errc::AccessDenied, "Access denied: comments are off");
    seedWallComments(c, post);
    std::string text = content::requiredText(c.params, "text");
    Json& all = wallComments(c);
    std::int64_t cid = content::nextId(all, "id", 1);
    Json comment = {{"id", cid}, {"owner_id", owner}, {"post_id", postId}, {"from_id", c.session.uid},
                    {"date", c.state.now()}, {"text", text}};
    setReplyTarget(c, all, owner, comment);
    all.push_back(std::move(comment));
    setCommentCount(post, core::jsonInt64(post["comments"], "count") + 1);
    return {{"cid", cid}};
}

Json wallDeleteComment(Call& c) {
    const Json removed = removeComment(c, wallComments(c));
    const std::int64_t owner = core::jsonInt64(removed, "owner_id");
    if (Json* post = findPost(c, owner, core::jsonInt64(removed, "post_id")))
        setCommentCount(*post, std::max<std::int64_t>(0, core::jsonInt64((*post)["comments"], "count") - 1));
    return 1;
}

const Json& requirePhoto(Call& c, std::int64_t owner, std::int64_t pid) {
    return content::require(c.state.world.mutableCollection("photos"), "pid", pid, "photo", &owner);
}

Json photosGetComments(Call& c) {
    std::int64_t pid = c.params.required("pid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    requirePhoto(c, owner, pid);
    return commentPage(
        c, photoComments(c),
        [&](const Json& m) { return core::jsonInt64(m, "pid") == pid && core::jsonInt64(m, "owner_id") == owner; }, owner,
        {"owner_id"});
}

Json photosCreateComment(Call& c) {
    std::int64_t pid = c.params.required("pid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    requirePhoto(c, owner, pid);
    std::string message = content::requiredText(c.params, "message");
    Json& all = photoComments(c);
    std::int64_t cid = content::nextId(all, "id", 1);
    Json comment = {{"id", cid}, {"owner_id", owner}, {"pid", pid}, {"from_id", c.session.uid},
                    {"date", c.state.now()}, {"message", message}};
    setReplyTarget(c, all, owner, comment);
    all.push_back(std::move(comment));
    return cid;
}

Json photosDeleteComment(Call& c) {
    removeComment(c, photoComments(c));
    return 1;
}

}  // namespace

void seedCommentsOfWallPost(Call& c, Json& post) { seedWallComments(c, post); }

void registerCommentMethods(MethodRegistry& r) {
    r.add("wall.getComments", wallGetComments);
    r.add("wall.addComment", wallAddComment);
    r.add("wall.deleteComment", wallDeleteComment);
    r.add("photos.getComments", photosGetComments);
    r.add("photos.createComment", photosCreateComment);
    r.add("photos.deleteComment", photosDeleteComment);
}

}  // namespace sim
