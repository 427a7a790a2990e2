// Videos, video albums and video comments from the world's "videos", "video_albums" and
// "video_comments" collections.
#include <algorithm>

#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json& videos(Call& c) { return c.state.world.mutableCollection("videos"); }
Json& videoAlbums(Call& c) { return c.state.world.mutableCollection("video_albums"); }
Json& comments(Call& c) { return c.state.world.mutableCollection("video_comments"); }

std::int64_t videoOwnerOf(const Json& item) { return core::jsonInt64(item, "owner_id"); }

// A video as the client reads it: the world's fields and a player address.
Json render(const Json& v) {
    Json out = v;
    if (!out.contains("player")) {
        std::string file;
        if (const Json* files = core::jsonObjectIf(v, "files"))
            for (const auto& [k, f] : files->items()) file = core::jsonToString(f);
        if (!file.empty()) out["player"] = file;
    }
    return out;
}

std::vector<Json> shown(const std::vector<Json>& items) {
    std::vector<Json> out;
    for (const auto& v : items) out.push_back(render(v));
    return out;
}

// Newest first.
std::vector<Json> byDate(std::vector<Json> items) {
    std::stable_sort(items.begin(), items.end(), [](const Json& a, const Json& b) { return core::jsonInt64(a, "date") > core::jsonInt64(b, "date"); });
    return items;
}

Json videoGet(Call& c) {
    std::vector<Json> found;
    if (c.params.has("videos")) {
        for (const auto& ref : c.params.words("videos")) {
            size_t us = ref.find('_');
            std::int64_t owner = 0, vid = 0;
            try {
                if (us == std::string::npos) throw std::invalid_argument("no underscore");
                owner = std::stoll(ref.substr(0, us));
                vid = std::stoll(ref.substr(us + 1, ref.find('_', us + 1) - us - 1));  // an access key may follow
            } catch (const std::exception&) {
                throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: videos");
            }
            if (const Json* v = content::find(videos(c), "vid", vid, &owner)) found.push_back(*v);
        }
    } else {
        std::int64_t owner = content::ownerFromUidOrGid(c.params, c.session.uid);
        auto album = c.params.optInteger("aid");
        found = byDate(content::select(videos(c), [&](const Json& v) {
            return videoOwnerOf(v) == owner && (!album || *album == 0 || core::jsonInt64(v, "album_id") == *album);
        }));
    }
    auto visible = shown(found);
    return content::counted(static_cast<std::int64_t>(visible.size()), content::page(visible, c.params, 100, 200));
}

// The videos a member appears in; the world keeps no marks, so these are the member's own.
Json videoGetUserVideos(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    auto visible = shown(byDate(content::select(videos(c), [&](const Json& v) { return videoOwnerOf(v) == uid; })));
    return content::counted(static_cast<std::int64_t>(visible.size()), content::page(visible, c.params, 100, 200));
}

Json videoGetAlbums(Call& c) {
    std::int64_t owner = content::ownerFromUidOrGid(c.params, c.session.uid);
    auto found = content::select(videoAlbums(c), [&](const Json& a) { return videoOwnerOf(a) == owner; });
    return content::counted(static_cast<std::int64_t>(found.size()), content::page(found, c.params, 50, 100));
}

Json videoSearch(Call& c) {
    std::string q = content::requiredText(c.params, "q");
    auto found = content::select(videos(c), [&](const Json& v) {
        return content::matches(core::jsonString(v, "title") + " " + core::jsonString(v, "description"), q);
    });
    // sort 1: by duration, longest first; 0: by date.
    if (c.params.integer("sort") == 1)
        std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) { return core::jsonInt(a, "duration") > core::jsonInt(b, "duration"); });
    else
        found = byDate(std::move(found));
    Json out = Json::array();
    for (auto& v : content::page(shown(found), c.params, 20, 200)) out.push_back(std::move(v));
    return out;
}

Json videoAdd(Call& c) {
    std::int64_t vid = c.params.required("vid");
    std::int64_t oid = c.params.required("oid");
    Json copy = content::require(videos(c), "vid", vid, "video", &oid);
    std::int64_t newVid = content::nextId(videos(c), "vid", 1);
    copy["vid"] = newVid;
    copy["owner_id"] = c.session.uid;
    copy.erase("album_id");
    videos(c).push_back(std::move(copy));
    return newVid;
}

Json videoDelete(Call& c) {
    std::int64_t vid = c.params.required("vid");
    std::int64_t oid = c.params.integer("oid", c.session.uid);
    content::require(videos(c), "vid", vid, "video", &oid);
    content::requireOwner(c, oid);
    Json& all = videos(c);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& v) { return core::jsonInt64(v, "vid") == vid && videoOwnerOf(v) == oid; }), all.end());
    return 1;
}

Json videoGetComments(Call& c) {
    std::int64_t vid = c.params.required("vid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    content::require(videos(c), "vid", vid, "video", &owner);
    auto found = content::select(comments(c), [&](const Json& m) { return core::jsonInt64(m, "vid") == vid && videoOwnerOf(m) == owner; });
    std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) { return core::jsonInt64(a, "date") < core::jsonInt64(b, "date"); });
    if (c.params.str("sort") == "desc") std::reverse(found.begin(), found.end());
    std::vector<Json> out;
    for (auto& m : content::page(found, c.params, 20, 100)) {
        m.erase("vid");
        m.erase("owner_id");
        out.push_back(std::move(m));
    }
    return content::counted(static_cast<std::int64_t>(found.size()), out);
}

Json videoCreateComment(Call& c) {
    std::int64_t vid = c.params.required("vid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    const Json& v = content::require(videos(c), "vid", vid, "video", &owner);
    if (core::jsonHas(v, "can_comment") && !core::jsonInt(v, "can_comment") && owner != c.session.uid)
        throw ServiceError(errc::AccessDenied, "Access denied: comments are off");
    std::string message = content::requiredText(c.params, "message");
    std::int64_t cid = content::nextId(comments(c), "id", 1);
    comments(c).push_back({{"id", cid}, {"vid", vid}, {"owner_id", owner}, {"from_id", c.session.uid}, {"date", c.state.now()}, {"message", message}});
    return cid;
}

// A comment's author edits it; the author or the video's owner deletes it.
Json& ownComment(Call& c, bool ownerMayToo) {
    std::int64_t cid = c.params.required("cid");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    Json& m = content::require(comments(c), "id", cid, "comment", &owner);
    if (core::jsonInt64(m, "from_id") != c.session.uid && !(ownerMayToo && (owner == c.session.uid || content::adminOf(c, owner))))
        throw ServiceError(errc::AccessDenied, "Access denied: not your comment");
    return m;
}

Json videoEditComment(Call& c) {
    Json& m = ownComment(c, false);
    m["message"] = content::requiredText(c.params, "message");
    return 1;
}

Json videoDeleteComment(Call& c) {
    std::int64_t cid = core::jsonInt64(ownComment(c, true), "id");
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    Json& all = comments(c);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& m) { return core::jsonInt64(m, "id") == cid && videoOwnerOf(m) == owner; }), all.end());
    return 1;
}

// A video to be: its identity now, its file once the upload server has it.
Json videoSave(Call& c) {
    std::int64_t owner = c.session.uid;
    if (auto gid = c.params.optInteger("gid"); gid && *gid != 0) {
        owner = -std::abs(*gid);
        content::requireOwner(c, owner);
    }
    std::int64_t vid = content::nextId(videos(c), "vid", 1);
    std::string name = c.params.str("name", "Video");
    std::string description = c.params.str("description");
    Json v = {{"vid", vid}, {"owner_id", owner}, {"title", name}, {"description", description}, {"duration", 0},
              {"date", c.state.now()}, {"views", 0}, {"image", c.state.baseUrl + "/static/img/v" + std::to_string(vid) + "/320x240.png"},
              {"thumb", c.state.baseUrl + "/static/img/v" + std::to_string(vid) + "/130x98.png"}};
    for (const char* key : {"privacy_view", "privacy_comment"})
        if (c.params.has(key)) v[key] = c.params.integer(key);
    videos(c).push_back(v);
    return {{"upload_url", c.state.uploadUrl("video", c.session.uid)}, {"vid", vid}, {"owner_id", owner}, {"name", name},
            {"description", description}};
}

}  // namespace

void registerVideoMethods(MethodRegistry& r) {
    r.add("video.get", videoGet);
    r.add("video.getUserVideos", videoGetUserVideos);
    r.add("video.getAlbums", videoGetAlbums);
    r.add("video.search", videoSearch);
    r.add("video.add", videoAdd);
    r.add("video.delete", videoDelete);
    r.add("video.addAlbum", [](Call& c) { return content::addAlbum(c, "video_albums"); });
    r.add("video.editAlbum", [](Call& c) { return content::editAlbum(c, "video_albums"); });
    r.add("video.deleteAlbum", [](Call& c) { return content::deleteAlbum(c, "video_albums", "videos"); });
    r.add("video.moveToAlbum", [](Call& c) { return content::moveToAlbum(c, "video_albums", "videos", "vid", "vids"); });
    r.add("video.getComments", videoGetComments);
    r.add("video.createComment", videoCreateComment);
    r.add("video.editComment", videoEditComment);
    r.add("video.deleteComment", videoDeleteComment);
    r.add("video.save", videoSave);
}

}  // namespace sim
