// Audio tracks and albums from the world's "audio", "audio_albums" and "lyrics" collections.
// A track's "url" points at /static/audio/<aid>.mp3, which AudioFiles serves.
#include <algorithm>

#include "platform/core/Md5.h"
#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json& tracks(Call& c) { return c.state.world.mutableCollection("audio"); }
Json& albums(Call& c) { return c.state.world.mutableCollection("audio_albums"); }

std::int64_t ownerOf(const Json& item) { return core::jsonInt64(item, "owner_id"); }

std::string urlFor(const SimState& s, std::int64_t aid) {
    return s.baseUrl + "/static/audio/" + std::to_string(aid) + ".mp3";
}

Json audioGet(Call& c) {
    std::int64_t owner = content::ownerFromUidOrGid(c.params, c.session.uid);
    auto album = c.params.optInteger("album_id");
    std::vector<std::int64_t> aids;
    if (c.params.has("aids")) aids = c.params.idList("aids");
    auto found = content::select(tracks(c), [&](const Json& t) {
        std::int64_t aid = core::jsonInt64(t, "aid");
        return ownerOf(t) == owner && (!album || core::jsonInt64(t, "album_id") == *album) &&
               (aids.empty() || std::find(aids.begin(), aids.end(), aid) != aids.end());
    });
    // The newest addition first, as a member's list shows it.
    std::reverse(found.begin(), found.end());
    Json out = Json::array();
    for (auto& t : content::page(found, c.params, 6000, 6000)) out.push_back(std::move(t));
    return out;
}

Json audioGetAlbums(Call& c) {
    std::int64_t owner = content::ownerFromUidOrGid(c.params, c.session.uid);
    auto found = content::select(albums(c), [&](const Json& a) { return ownerOf(a) == owner; });
    return content::counted(static_cast<std::int64_t>(found.size()), content::page(found, c.params, 50, 100));
}

// "ownerId_aid,ownerId_aid": the tracks that exist, in the order asked.
Json audioGetById(Call& c) {
    Json out = Json::array();
    for (const auto& ref : c.params.words("audios")) {
        size_t us = ref.find('_');
        if (us == std::string::npos) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: audios");
        std::int64_t owner = 0, aid = 0;
        try {
            owner = std::stoll(ref.substr(0, us));
            aid = std::stoll(ref.substr(us + 1));
        } catch (const std::exception&) {
            throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: audios");
        }
        if (const Json* t = content::find(tracks(c), "aid", aid, &owner)) out.push_back(*t);
    }
    return out;
}

Json audioGetLyrics(Call& c) {
    std::int64_t id = c.params.required("lyrics_id");
    const Json* l = content::find(c.state.world.collection("lyrics"), "lyrics_id", id);
    if (!l) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: no such lyrics");
    return {{"lyrics_id", id}, {"text", (*l)["text"]}};
}

// Tracks the member does not have, starting after the target track when one is given.
Json audioGetRecommendations(Call& c) {
    std::int64_t uid = c.params.integer("uid", c.session.uid);
    auto mine = content::select(tracks(c), [&](const Json& t) { return ownerOf(t) == uid; });
    auto has = [&](const Json& t) {
        return std::any_of(mine.begin(), mine.end(), [&](const Json& m) {
            return core::jsonString(m, "artist") == core::jsonString(t, "artist") && core::jsonString(m, "title") == core::jsonString(t, "title");
        });
    };
    auto others = content::select(tracks(c), [&](const Json& t) { return ownerOf(t) != uid && !has(t); });
    if (auto target = c.params.optInteger("target_audio")) {
        auto at = std::find_if(others.begin(), others.end(), [&](const Json& t) { return core::jsonInt64(t, "aid") == *target; });
        if (at != others.end()) std::rotate(others.begin(), at + 1, others.end());
    }
    Json out = Json::array();
    for (auto& t : content::page(others, c.params, 100, 1000)) out.push_back(std::move(t));
    return out;
}

Json audioSearch(Call& c) {
    std::string q = content::requiredText(c.params, "q");
    bool lyricsOnly = c.params.integer("lyrics") == 1;
    auto found = content::select(tracks(c), [&](const Json& t) {
        if (lyricsOnly && !core::jsonHas(t, "lyrics_id")) return false;
        return content::matches(core::jsonString(t, "artist") + " " + core::jsonString(t, "title"), q) ||
               content::matches(core::jsonString(t, "artist") + " - " + core::jsonString(t, "title"), q);
    });
    // sort 1: by duration, longest first; otherwise as listed.
    if (c.params.integer("sort") == 1)
        std::stable_sort(found.begin(), found.end(), [](const Json& a, const Json& b) {
            return core::jsonInt(a, "duration") > core::jsonInt(b, "duration");
        });
    return content::counted(static_cast<std::int64_t>(found.size()), content::page(found, c.params, 30, 300));
}

// A copy of someone's track in the member's (or community's) own list; answers its new id.
Json audioAdd(Call& c) {
    std::int64_t aid = c.params.required("aid");
    std::int64_t oid = c.params.required("oid");
    Json copy = content::require(tracks(c), "aid", aid, "track", &oid);
    std::int64_t owner = c.session.uid;
    if (auto gid = c.params.optInteger("gid"); gid && *gid != 0) {
        owner = -std::abs(*gid);
        content::requireOwner(c, owner);
    }
    std::int64_t newAid = content::nextId(tracks(c), "aid", 1);
    copy["aid"] = newAid;
    copy["owner_id"] = owner;
    copy.erase("album_id");
    if (!copy.contains("source")) copy["source"] = {{"aid", aid}, {"owner_id", oid}};  // the bytes it plays
    copy["url"] = urlFor(c.state, newAid);
    tracks(c).push_back(std::move(copy));
    return newAid;
}

Json audioDelete(Call& c) {
    std::int64_t aid = c.params.required("aid");
    std::int64_t oid = c.params.required("oid");
    content::require(tracks(c), "aid", aid, "track", &oid);
    content::requireOwner(c, oid);
    Json& all = tracks(c);
    all.erase(std::remove_if(all.begin(), all.end(), [&](const Json& t) { return core::jsonInt64(t, "aid") == aid && ownerOf(t) == oid; }),
              all.end());
    return 1;
}

// Moves a track of the owner's list next to another: before "before", or after "after".
Json audioReorder(Call& c) {
    std::int64_t aid = c.params.required("aid");
    std::int64_t oid = c.params.integer("oid", c.session.uid);
    content::requireOwner(c, oid);
    Json& all = tracks(c);
    auto indexOf = [&](std::int64_t id) {
        for (size_t i = 0; i < all.size(); ++i)
            if (core::jsonInt64(all[i], "aid") == id && ownerOf(all[i]) == oid) return static_cast<std::ptrdiff_t>(i);
        return static_cast<std::ptrdiff_t>(-1);
    };
    std::ptrdiff_t from = indexOf(aid);
    if (from < 0) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: no such track");
    Json moving = all[static_cast<size_t>(from)];
    all.erase(all.begin() + from);
    // A member's list shows the collection newest first, so "before" in the list is after in
    // the collection.
    std::ptrdiff_t at = -1;
    if (auto before = c.params.optInteger("before"); before && *before) at = indexOf(*before) + 1;
    else if (auto after = c.params.optInteger("after"); after && *after) at = indexOf(*after);
    if (at < 0 || at > static_cast<std::ptrdiff_t>(all.size())) {
        all.insert(all.begin() + from, std::move(moving));
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: before or after");
    }
    all.insert(all.begin() + at, std::move(moving));
    return 1;
}

Json audioGetUploadServer(Call& c) { return {{"upload_url", c.state.uploadUrl("audio", c.session.uid)}}; }

// Files an uploaded track: "audio" and "hash" must be what the upload server answered.
Json audioSave(Call& c) {
    std::string id = c.params.str("audio");
    auto u = c.state.uploads.find(id);
    if (id.empty() || u == c.state.uploads.end() || u->second.kind != "audio" || u->second.uid != c.session.uid ||
        c.params.str("hash") != core::md5Hex(id + "audio"))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: audio or hash");
    std::string name = u->second.fileName;
    if (auto dot = name.rfind('.'); dot != std::string::npos) name.resize(dot);
    std::string artist = c.params.str("artist"), title = c.params.str("title");
    if (title.empty()) {
        auto dash = name.find(" - ");
        title = dash == std::string::npos ? name : name.substr(dash + 3);
        if (artist.empty() && dash != std::string::npos) artist = name.substr(0, dash);
    }
    std::int64_t aid = content::nextId(tracks(c), "aid", 1);
    // At 128 kbit/s, the duration a player shows until it reads the file itself.
    std::int64_t duration = std::max<std::int64_t>(1, static_cast<std::int64_t>(u->second.bytes.size()) / 16000);
    Json t = {{"aid", aid}, {"owner_id", c.session.uid}, {"artist", artist.empty() ? "Unknown artist" : artist},
              {"title", title.empty() ? "Untitled" : title}, {"duration", duration}, {"url", urlFor(c.state, aid)},
              {"upload_id", id}};
    tracks(c).push_back(t);
    t.erase("upload_id");
    return Json::array({t});
}

Json audioSetBroadcast(Call& c) {
    Json* me = c.state.world.mutableMember(c.session.uid);
    if (!me) throw ServiceError(errc::AuthFailed, "User authorization failed: the member is gone");
    (*me)["audio_broadcast"] = c.params.integer("enabled") ? 1 : 0;
    return 1;
}

}  // namespace

void registerAudioMethods(MethodRegistry& r) {
    r.add("audio.get", audioGet);
    r.add("audio.getAlbums", audioGetAlbums);
    r.add("audio.getById", audioGetById);
    r.add("audio.getLyrics", audioGetLyrics);
    r.add("audio.getRecommendations", audioGetRecommendations);
    r.add("audio.search", audioSearch);
    r.add("audio.add", audioAdd);
    r.add("audio.delete", audioDelete);
    r.add("audio.addAlbum", [](Call& c) { return content::addAlbum(c, "audio_albums"); });
    r.add("audio.editAlbum", [](Call& c) { return content::editAlbum(c, "audio_albums"); });
    r.add("audio.deleteAlbum", [](Call& c) { return content::deleteAlbum(c, "audio_albums", "audio"); });
    r.add("audio.moveToAlbum", [](Call& c) { return content::moveToAlbum(c, "audio_albums", "audio", "aid", "aids"); });
    r.add("audio.reorder", audioReorder);
    r.add("audio.getUploadServer", audioGetUploadServer);
    r.add("audio.save", audioSave);
    r.add("audio.setBroadcast", audioSetBroadcast);
}

}  // namespace sim
