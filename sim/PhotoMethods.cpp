// Photos and albums: listing, upload addresses, and saving what was uploaded there.
#include <algorithm>

#include "platform/core/Md5.h"
#include "sim/Content.h"
#include "sim/Paging.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

// Album ids of the photos that belong to no album of their own.
constexpr std::int64_t kMessagePhotos = -3;
constexpr std::int64_t kWallPhotos = -14;
constexpr std::int64_t kProfilePhotos = -6;
constexpr std::int64_t kSavedPhotos = -15;

// The owner a listing names: "gid" as a negated id, else "uid", else the caller.
std::int64_t ownerOf(const Call& c) {
    if (auto gid = c.params.optInteger("gid"); gid && *gid != 0) return -std::abs(*gid);
    return c.params.integer("uid", c.session.uid);
}

bool albumOf(const World& world, std::int64_t aid, std::int64_t owner) {
    for (const auto& album : world.collection("albums"))
        if (core::jsonInt64(album, "aid") == aid && core::jsonInt64(album, "owner_id") == owner) return true;
    return false;
}

// The album "aid" names: a number, or "wall" and "saved" for the albums the service keeps
// itself.
std::optional<std::int64_t> albumParam(const Call& c) {
    const std::string named = c.params.str("aid");
    if (named == "wall") return kWallPhotos;
    if (named == "saved") return kSavedPhotos;
    return c.params.optInteger("aid");
}

// [total, photo, ...]: the owner's photos, newest first, of one album when "aid" names one,
// or those "pids" lists.
// The likes summary of a photo as its viewer sees it.
Json likesOf(Call& c, const Json& photo) {
    std::int64_t owner = core::jsonInt64(photo, "owner_id"), pid = core::jsonInt64(photo, "pid");
    for (const auto& entry : c.state.world.collection("likes")) {
        if (core::jsonString(entry, "type") != "photo" || core::jsonInt64(entry, "owner_id") != owner ||
            core::jsonInt64(entry, "item_id") != pid)
            continue;
        const Json* users = core::jsonFind(entry, "users");
        bool mine = users && users->is_array() && std::find(users->begin(), users->end(), Json(c.session.uid)) != users->end();
        return {{"count", users && users->is_array() ? users->size() : 0}, {"user_likes", mine ? 1 : 0}, {"can_like", 1}};
    }
    return {{"count", 0}, {"user_likes", 0}, {"can_like", 1}};
}

// A photo as answered; with "extended" it carries its likes.
Json shown(Call& c, const Json& photo) {
    if (c.params.integer("extended") != 1) return photo;
    Json out = photo;
    out["likes"] = likesOf(c, photo);
    return out;
}

Json photosGet(Call& c) {
    std::int64_t owner = ownerOf(c);
    auto aid = albumParam(c);
    std::vector<std::int64_t> pids;
    if (c.params.has("pids")) pids = c.params.idList("pids");
    std::vector<const Json*> found;
    for (const auto& photo : c.state.world.collection("photos")) {
        if (core::jsonInt64(photo, "owner_id") != owner) continue;
        if (aid && core::jsonInt64(photo, "aid") != *aid) continue;
        if (!pids.empty() && std::find(pids.begin(), pids.end(), core::jsonInt64(photo, "pid")) == pids.end()) continue;
        found.push_back(&photo);
    }
    std::stable_sort(found.begin(), found.end(), [](const Json* a, const Json* b) {
        return core::jsonInt64(*a, "created") > core::jsonInt64(*b, "created");
    });
    Json out = Json::array({static_cast<std::int64_t>(found.size())});
    for (const Json* photo : page(found, c.params, "limit")) out.push_back(shown(c, *photo));
    return out;
}

// [total, photo, ...]: every photo of "owner_id" (the caller when absent), newest first.
Json photosGetAll(Call& c) {
    std::int64_t owner = c.params.integer("owner_id", c.session.uid);
    std::vector<const Json*> found;
    for (const auto& photo : c.state.world.collection("photos"))
        if (core::jsonInt64(photo, "owner_id") == owner) found.push_back(&photo);
    std::stable_sort(found.begin(), found.end(), [](const Json* a, const Json* b) {
        return core::jsonInt64(*a, "created") > core::jsonInt64(*b, "created");
    });
    Json out = Json::array({static_cast<std::int64_t>(found.size())});
    for (const Json* photo : page(found, c.params)) out.push_back(shown(c, *photo));
    return out;
}

// The photos "photos" names as "<owner>_<pid>,...", in that order; unknown ones are left out.
Json photosGetById(Call& c) {
    Json out = Json::array();
    const std::string list = c.params.str("photos");
    std::size_t start = 0;
    while (start <= list.size()) {
        std::size_t comma = list.find(',', start);
        std::string item = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        std::size_t sep = item.find('_');
        if (sep != std::string::npos) {
            std::int64_t owner = std::strtoll(item.substr(0, sep).c_str(), nullptr, 10);
            std::int64_t pid = std::strtoll(item.substr(sep + 1).c_str(), nullptr, 10);
            if (const Json* photo = content::find(c.state.world.collection("photos"), "pid", pid, &owner))
                out.push_back(shown(c, *photo));
        }
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    return out;
}

// The photo "pid" of "oid" (the caller when absent); only its owner, the member who added it
// or an administrator of the owning community removes it.
Json photosDelete(Call& c) {
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    std::int64_t pid = c.params.required("pid");
    Json& photos = c.state.world.mutableCollection("photos");
    Json& photo = content::require(photos, "pid", pid, "photo", &owner);
    if (owner != c.session.uid && core::jsonInt64(photo, "user_id") != c.session.uid && !content::adminOf(c, owner))
        throw ServiceError(errc::AccessDenied, "Access denied");
    std::int64_t aid = core::jsonInt64(photo, "aid");
    for (auto it = photos.begin(); it != photos.end(); ++it)
        if (core::jsonInt64(*it, "pid") == pid && core::jsonInt64(*it, "owner_id") == owner) {
            photos.erase(it);
            break;
        }
    for (auto& album : c.state.world.mutableCollection("albums"))
        if (core::jsonInt64(album, "aid") == aid && core::jsonInt64(album, "owner_id") == owner)
            album["size"] = std::max<std::int64_t>(0, core::jsonInt64(album, "size") - 1);
    return 1;
}

// A new album of the caller, or of the community "gid" the caller administers.
Json photosCreateAlbum(Call& c) {
    std::string title = content::requiredText(c.params, "title");
    std::int64_t owner = c.session.uid;
    if (auto gid = c.params.optInteger("gid"); gid && *gid != 0) owner = -std::abs(*gid);
    content::requireOwner(c, owner);
    Json& albums = c.state.world.mutableCollection("albums");
    std::int64_t now = c.state.now();
    Json album = {{"aid", content::nextId(albums, "aid", 300001)},
                  {"owner_id", owner},
                  {"title", title},
                  {"description", c.params.str("description")},
                  {"created", now},
                  {"updated", now},
                  {"size", 0},
                  {"privacy", c.params.integer("privacy")},
                  {"comment_privacy", c.params.integer("comment_privacy")}};
    albums.push_back(album);
    return album;
}

// The caller's album "aid" (or the community's, for its administrator) with its photos.
Json photosDeleteAlbum(Call& c) {
    std::int64_t aid = c.params.required("aid");
    Json& albums = c.state.world.mutableCollection("albums");
    Json& album = content::require(albums, "aid", aid, "album");
    std::int64_t owner = core::jsonInt64(album, "owner_id");
    content::requireOwner(c, owner);
    for (auto it = albums.begin(); it != albums.end(); ++it)
        if (core::jsonInt64(*it, "aid") == aid) {
            albums.erase(it);
            break;
        }
    Json& photos = c.state.world.mutableCollection("photos");
    photos.erase(std::remove_if(photos.begin(), photos.end(),
                                [&](const Json& p) {
                                    return core::jsonInt64(p, "aid") == aid && core::jsonInt64(p, "owner_id") == owner;
                                }),
                 photos.end());
    return 1;
}

// Moves "pid" of "oid" into the album "target_aid" of the same owner.
Json photosMove(Call& c) {
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    content::requireOwner(c, owner);
    std::int64_t target = c.params.required("target_aid");
    if (!albumOf(c.state.world, target, owner)) throw ServiceError(errc::BadParameter, "Invalid target_aid");
    Json& photo = content::require(c.state.world.mutableCollection("photos"), "pid", c.params.required("pid"), "photo", &owner);
    photo["aid"] = target;
    return 1;
}

// Makes "pid" the cover of the album "aid" of "oid".
Json photosMakeCover(Call& c) {
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    content::requireOwner(c, owner);
    const Json& photo = content::require(c.state.world.mutableCollection("photos"), "pid", c.params.required("pid"), "photo", &owner);
    Json& album = content::require(c.state.world.mutableCollection("albums"), "aid", c.params.required("aid"), "album", &owner);
    album["thumb_id"] = photo["pid"];
    album["thumb_src"] = photo["src"];
    return 1;
}

// Places an item of the owner's list after "after" or before "before"; the world keeps no order
// of its own for these lists beyond creation, so the call is checked and accepted.
Json reorder(Call& c, const char* collection, const char* idKey) {
    std::int64_t owner = c.params.integer("oid", c.session.uid);
    content::requireOwner(c, owner);
    content::require(c.state.world.mutableCollection(collection), idKey, c.params.required(idKey), idKey, &owner);
    return 1;
}

// The owner's albums; covers only when asked for.
Json photosGetAlbums(Call& c) {
    std::int64_t owner = ownerOf(c);
    std::vector<std::int64_t> aids;
    if (c.params.has("aids")) aids = c.params.idList("aids");
    bool covers = c.params.integer("need_covers") == 1;
    Json out = Json::array();
    for (const auto& album : c.state.world.collection("albums")) {
        if (core::jsonInt64(album, "owner_id") != owner) continue;
        if (!aids.empty() && std::find(aids.begin(), aids.end(), core::jsonInt64(album, "aid")) == aids.end()) continue;
        Json a = album;
        if (!covers) a.erase("thumb_src");
        out.push_back(std::move(a));
    }
    return out;
}

Json uploadServer(Call& c, const std::string& kind) { return {{"upload_url", c.state.uploadUrl(kind, c.session.uid)}}; }

// Into one of the caller's own albums.
Json photosGetUploadServer(Call& c) {
    std::int64_t aid = c.params.required("aid");
    if (!albumOf(c.state.world, aid, c.session.uid)) throw ServiceError(errc::AccessDenied, "Access denied: not your album");
    Json out = uploadServer(c, "album");
    out["aid"] = aid;
    return out;
}

// The uploads that the upload server's answer lists (a JSON text of [{"photo": id}, ...]),
// checked against its hash and against who uploaded them.
std::vector<const StoredUpload*> uploadedFiles(Call& c, const std::string& listParam, const std::string& kind) {
    auto list = core::jsonParse(c.params.str(listParam));
    if (!list || !list->is_array() || list->empty()) throw ServiceError(errc::BadParameter, "Invalid " + listParam);
    std::string first = core::jsonString((*list)[0], "photo");
    if (c.params.str("hash") != core::md5Hex(first + kind)) throw ServiceError(errc::BadParameter, "Invalid hash");
    std::vector<const StoredUpload*> files;
    for (const auto& entry : *list) {
        auto it = c.state.uploads.find(core::jsonString(entry, "photo"));
        if (it == c.state.uploads.end() || it->second.uid != c.session.uid || it->second.kind != kind)
            throw ServiceError(errc::BadParameter, "Invalid " + listParam);
        files.push_back(&it->second);
    }
    return files;
}

// A new photo of the caller's, shown with placeholder pictures of its sizes.
Json addPhoto(Call& c, std::int64_t aid) {
    Json& photos = c.state.world.mutableCollection("photos");
    std::int64_t pid = 0;
    for (const auto& p : photos) pid = std::max(pid, core::jsonInt64(p, "pid"));
    ++pid;
    std::string img = c.state.baseUrl + "/static/img/up" + std::to_string(pid) + "/";
    Json photo = {{"pid", pid},
                  {"aid", aid},
                  {"owner_id", c.session.uid},
                  {"created", c.state.now()},
                  {"src_small", img + "75x56.png"},
                  {"src", img + "130x97.png"},
                  {"src_big", img + "604x453.png"},
                  {"src_xbig", img + "807x605.png"},
                  {"width", 640},
                  {"height", 480},
                  {"text", c.params.str("caption")}};
    photos.push_back(photo);
    return photo;
}

Json photosSave(Call& c) {
    std::int64_t aid = c.params.required("aid");
    if (!albumOf(c.state.world, aid, c.session.uid)) throw ServiceError(errc::AccessDenied, "Access denied: not your album");
    Json out = Json::array();
    for (size_t i = 0, n = uploadedFiles(c, "photos_list", "album").size(); i < n; ++i) out.push_back(addPhoto(c, aid));
    for (auto& album : c.state.world.mutableCollection("albums"))
        if (core::jsonInt64(album, "aid") == aid) album["size"] = core::jsonInt64(album, "size") + static_cast<std::int64_t>(out.size());
    return out;
}

Json photosSaveWallPhoto(Call& c) {
    uploadedFiles(c, "photo", "photo");
    return Json::array({addPhoto(c, kWallPhotos)});
}

Json photosSaveMessagesPhoto(Call& c) {
    uploadedFiles(c, "photo", "photo");
    Json photo = addPhoto(c, kMessagePhotos);
    photo["id"] = "photo" + std::to_string(c.session.uid) + "_" + std::to_string(core::jsonInt64(photo, "pid"));
    return Json::array({std::move(photo)});
}

// The uploaded picture becomes the caller's profile photo (album -6) and the member's photos.
Json photosSaveProfilePhoto(Call& c) {
    uploadedFiles(c, "photo", "photo");
    Json photo = addPhoto(c, kProfilePhotos);
    if (Json* me = c.state.world.mutableMember(c.session.uid)) {
        (*me)["photo"] = (*me)["photo_rec"] = photo["src_small"];
        (*me)["photo_medium"] = (*me)["photo_medium_rec"] = photo["src"];
        (*me)["photo_big"] = photo["src_big"];
    }
    return {{"photo_hash", c.params.str("hash")},
            {"photo_src", photo["src"]},
            {"photo_src_big", photo["src_big"]},
            {"photo_src_small", photo["src_small"]}};
}

}  // namespace

void registerPhotoMethods(MethodRegistry& r) {
    r.add("photos.get", photosGet);
    r.add("photos.getAlbums", photosGetAlbums);
    r.add("photos.getAll", photosGetAll);
    r.add("photos.getById", photosGetById);
    r.add("photos.delete", photosDelete);
    r.add("photos.createAlbum", photosCreateAlbum);
    r.add("photos.deleteAlbum", photosDeleteAlbum);
    r.add("photos.move", photosMove);
    r.add("photos.makeCover", photosMakeCover);
    r.add("photos.reorderPhotos", [](Call& c) { return reorder(c, "photos", "pid"); });
    r.add("photos.reorderAlbums", [](Call& c) { return reorder(c, "albums", "aid"); });
    r.add("photos.getUploadServer", photosGetUploadServer);
    r.add("photos.getWallUploadServer", [](Call& c) { return uploadServer(c, "photo"); });
    r.add("photos.getMessagesUploadServer", [](Call& c) { return uploadServer(c, "photo"); });
    r.add("photos.save", photosSave);
    r.add("photos.saveWallPhoto", photosSaveWallPhoto);
    r.add("photos.saveMessagesPhoto", photosSaveMessagesPhoto);
    r.add("photos.getProfileUploadServer", [](Call& c) { return uploadServer(c, "photo"); });
    r.add("photos.saveProfilePhoto", photosSaveProfilePhoto);
}

}  // namespace sim
