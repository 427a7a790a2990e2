#include "people/ContactsScripts.h"

#include "SDK/api/ScriptLiteral.h"

namespace contacts_script {

namespace {

using tamor_script::number;
using tamor_script::quote;

// The fields of a profile page, for the member shown and for the friends in common.
constexpr const char* kMutualFields =
    "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,"
    "has_mobile,contacts,city,bdate,education,can_post,activity,relation,counters,nickname,wall_comments,sex,"
    "photo_big";
constexpr const char* kFullFields =
    "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,can_write_private_message,last_seen,"
    "has_mobile,contacts,city,bdate,education,can_post,activity,relation,counters,nickname,wall_comments,sex,"
    "is_friend,photo_big,connections,interests,movies,tv,books,games,about,music,can_call,relatives";
constexpr const char* kNameFields = "uid,first_name,last_name";

std::string shortFields(const char* extra = "") { return quote(std::string(kShortFields) + extra); }

}  // namespace

std::string requests(std::int64_t offset, std::int64_t count) {
    // The senders come first, then every request's friends in common, so that one call brings
    // every member the request list shows.
    return "var req = API.friends.getRequests({\"offset\": " + number(offset) + ", \"count\": " + number(count) +
           ", \"need_mutual\": \"1\", \"need_messages\": \"1\"});\n"
           "var users = API.getProfiles({\"fields\": " + shortFields(",city,country") +
           ", \"uids\": [req@.uid, req@.mutual@.users]});\n"
           "var cities = API.places.getCityById({\"cids\": users@.city});\n"
           "var countries = API.places.getCountryById({\"cids\": users@.country});\n"
           "return {\"users\": users, \"cities\": cities, \"countries\": countries, \"req\": req};";
}

std::string suggestions(std::int64_t offset, std::int64_t count) {
    return "return API.getProfiles({\"fields\": " + shortFields() +
           ", \"uids\": API.friends.getSuggestions({\"offset\": " + number(offset) + ", \"count\": " + number(count) +
           "})@.uid});";
}

std::string mutualFriends(std::int64_t uid) {
    return "return API.getProfiles({\"fields\": " + quote(kMutualFields) +
           ", \"uids\": API.friends.getMutual({\"target_uid\": " + number(uid) + "})});";
}

std::string followers(std::int64_t uid, std::int64_t offset, std::int64_t count) {
    return "var f = API.subscriptions.getFollowers({\"count\": " + number(count) + ", \"offset\": " + number(offset) +
           ", \"uid\": " + number(uid) + "});\n"
           "var users = API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": f.users});\n"
           "return {\"users\": users, \"count\": f.count};";
}

std::string fullProfile(std::int64_t uid) {
    auto declined = [](const char* nameCase) {
        return std::string("API.users.get({\"uids\": id, \"name_case\": \"") + nameCase + "\"})";
    };
    auto firstCount = [](const std::string& call) { return call + "[0]"; };
    return "var id = " + number(uid) + ";\n"
           "var full = API.users.get({\"uids\": id, \"fields\": " + quote(kFullFields) + "});\n"
           "return {\"full\": full"
           ", \"docs\": " + firstCount("API.docs.get({\"oid\": id, \"count\": \"1\"})") +
           ", \"ru\": API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": full[0].relatives@.uid})"
           ", \"rp\": API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": full[0].relation_partner.id})"
           ", \"city\": API.places.getCityById({\"cids\": full@.city})"
           ", \"full_gen\": " + declined("gen") +
           ", \"full_ins\": " + declined("ins") +
           ", \"full_dat\": " + declined("dat") +
           ", \"photos\": API.photos.getProfile({\"uid\": id, \"extended\": \"1\"})"
           ", \"friend\": API.friends.areFriends({\"uids\": id})"
           ", \"status\": API.status.get({\"uid\": id})"
           ", \"wp\": " + firstCount("API.photos.get({\"uid\": id, \"aid\": \"saved\", \"offset\": \"0\", \"limit\": \"1\", "
                                     "\"extended\": \"1\", \"v\": \"4.1\"})") +
           ", \"sp\": " + firstCount("API.photos.getUserPhotos({\"extended\": \"1\", \"uid\": id, \"count\": \"1\", "
                                     "\"offset\": \"0\"})") +
           ", \"wp2\": " + firstCount("API.photos.get({\"uid\": id, \"aid\": \"wall\", \"offset\": \"0\", \"limit\": \"1\", "
                                      "\"extended\": \"1\", \"v\": \"4.1\"})") +
           "};";
}

std::string wallComments(std::int64_t postId, std::int64_t ownerId, std::int64_t offset, std::int64_t count) {
    const std::string names = quote(kNameFields);
    return "var comments = API.wall.getComments({\"post_id\": " + number(postId) + ", \"owner_id\": " +
           number(ownerId) + ", \"offset\": " + number(offset) + ", \"count\": " + number(count) +
           ", \"need_likes\": \"1\", \"sort\": \"desc\", \"preview_length\": \"0\", \"v\": \"4.4\"});\n"
           "var users = API.getProfiles({\"fields\": " + shortFields() + ", \"uids\": comments@.from_id});\n"
           "var users2 = API.getProfiles({\"fields\": " + names +
           ", \"uids\": comments@.reply_to_uid, \"name_case\": \"dat\"});\n"
           "var users3 = API.getProfiles({\"fields\": " + names + ", \"uids\": comments@.reply_to_uid});\n"
           "return {\"users\": users, \"comments\": comments, \"users2\": users2, \"users3\": users3};";
}

}  // namespace contacts_script
