#pragma once
// Sample answers and hostile values for the tests that feed every model reader.
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/core/Json.h"

namespace modeltest {

// Every key some model reader looks at.
inline const std::vector<std::string>& allKeys() {
    static const std::vector<std::string> keys = {
    "about", "access_key", "activity", "address", "admin_id", "aid", "album_id", "albums", "answer_id",
    "answers", "artist", "audio", "audios", "bdate", "books", "can_call", "can_comment", "can_like",
    "can_post", "can_publish", "can_see_all_posts", "can_upload", "can_write_private_message",
    "chat_id", "cid", "city", "city_id", "comment_privacy", "comments", "coordinates", "count",
    "counters", "country", "country_id", "created", "created_by", "creator_id",
    "current_user_can_edit", "current_user_can_edit_access", "data", "date", "description", "did",
    "doc", "documents", "duration", "edited", "editor_id", "exports", "ext", "faculty", "faculty_name",
    "files", "first_comment", "first_name", "followers", "friends", "games", "geo", "gid",
    "graduation", "graffiti", "group_id", "groups", "has_mobile", "height", "home_phone", "html", "id",
    "image", "image_src", "interests", "invited_by", "is_admin", "is_closed", "is_fixed", "is_member",
    "last_comment", "last_name", "last_seen", "likes", "link", "list", "lists", "lyrics_id", "message",
    "mobile_phone", "movies", "music", "mutual_friends", "name", "ncom", "nickname", "nid", "note",
    "notes", "online", "online_friends", "online_mobile", "owner_id", "page", "parent", "performer",
    "phone", "photo", "photo_big", "photo_medium", "photo_medium_rec", "photo_rec", "photos", "pid",
    "place", "place_id", "player", "poll", "poll_id", "posted_photo", "privacy", "privacy_comment",
    "privacy_view", "question", "rate", "read_ncom", "relation", "relatives", "screen_name", "sex",
    "showmap", "site", "size", "source", "src", "src_big", "src_small", "src_xbig", "src_xxbig",
    "src_xxxbig", "subscriptions", "text", "text_wiki", "thumb", "thumb_id", "thumb_s", "thumb_src",
    "tid", "time", "title", "tv", "type", "uid", "university", "university_name", "updated",
    "updated_by", "url", "user_id", "user_likes", "user_photos", "user_reposted", "user_videos",
    "users", "vid", "video", "videos", "views", "votes", "wall", "wall_comments", "who_can_edit",
    "who_can_view", "width", "wiki_page"};
    return keys;
}

// Values of every kind a field may wrongly receive.
inline const std::vector<core::Json>& hostileValues() {
    static const std::vector<core::Json> values = [] {
    core::Json deep = core::Json::array();
    for (int i = 0; i < 200; ++i) deep = core::Json::array({std::move(deep)});
    return std::vector<core::Json>{nullptr,
            core::Json::object(),
            core::Json::array(),
            core::Json::array({1, "x", nullptr}),
            core::Json{{"type", "photo"}, {"time", "x"}},
            "",
            "12abc",
            "&#99999999; &amp; <br> [id1|x] #y",
            true,
            1.7976931348623157e308,
            -1e-320,
            std::numeric_limits<std::int64_t>::min(),
            std::numeric_limits<std::uint64_t>::max(),
            deep};
    }();
    return values;
}

// One answer-shaped object per kind of reader, with the values real answers carry.
inline std::vector<core::Json> sampleAnswers() {
    const char* samples[] = {
        R"({"uid":1,"first_name":"Ann","last_name":"Lee","photo":"http://x/p.jpg","online":1,"sex":1,
            "last_seen":{"time":1700000000},"counters":{"friends":10,"photos":"3"},"relatives":[{"type":"child","uid":2}],
            "lists":[1,2],"city":"1","country":1,"activity":"Hi &amp; bye","faculty":1,"faculty_name":"Math"})",
        R"({"gid":3,"name":"Cats &amp; Dogs","screen_name":"cats","type":"group","is_admin":0,"is_member":1,
            "site":"cats.example","description":"d<br>e","photo":"p"})",
        R"({"type":"photo","photo":{"pid":1,"aid":2,"owner_id":3,"src":"s","src_big":"b","src_xbig":"x",
            "width":800,"height":600,"text":"caption","likes":{"count":1,"user_likes":0},"created":1}})",
        R"({"type":"video","video":{"vid":1,"owner_id":2,"title":"v","duration":10,"files":{"mp4_240":"u"},
            "privacy_view":{"type":"all"},"image":"i"}})",
        R"({"type":"audio","audio":{"aid":1,"owner_id":2,"artist":" A ","title":"T","duration":200,"url":"u"}})",
        R"({"type":"doc","doc":{"did":1,"owner_id":2,"title":"d.pdf","size":1000,"ext":"pdf","url":"u"}})",
        R"({"type":"poll","poll":{"poll_id":1,"question":"Q?","answers":[{"id":1,"text":"A","votes":2,"rate":50}]}})",
        R"({"type":"geo","geo":{"type":"place","coordinates":"55.7 37.6","place":{"title":"T","place_id":1}}})",
        R"({"type":"link","link":{"url":"http://x","title":"t","description":"d","image_src":"i"}})",
        R"({"type":"note","note":{"nid":1,"owner_id":2,"title":"n","ncom":0}})",
        R"({"type":"page","page":{"pid":1,"gid":2,"title":"p"}})",
        R"({"type":"graffiti","graffiti":{"gid":1,"owner_id":2,"src":"s","src_big":"b"}})",
        R"({"type":"wall","wall":{"id":1,"from_id":2,"text":"w"}})",
        R"({"type":"message","message":{"mid":1,"body":"b"}})",
        R"({"tid":1,"title":"t","first_comment":"[id1|A] hi","last_comment":"#tag","comments":3,"owner_id":-1})",
        R"({"count":2,"can_post":1,"list":[{"id":1,"text":"c"}]})",
        R"({"chat_id":1,"title":"c","admin_id":1,"users":[1,2,3]})",
        R"({"cid":"12","name":"City"})",
    };
    std::vector<core::Json> out;
    for (const char* s : samples) out.push_back(core::Json::parse(s));
    return out;
}

}  // namespace modeltest
