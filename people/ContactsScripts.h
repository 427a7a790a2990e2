#pragma once
// The scripts of the social data layer's composite calls. Every value a script takes is a
// number written as a decimal literal; everything else in them is fixed text, so no outside
// text can change what a script does.
#include <cstdint>
#include <string>

#include "messaging/MessagesController.h"

namespace contacts_script {

// The short member fields with which every list of members is asked for (the engine's own).
inline constexpr const char* kShortFields = MessagesController::kUserFields;

// Incoming requests with their senders and the friends in common, and the senders' cities and
// countries: {"users", "cities", "countries", "req"}.
std::string requests(std::int64_t offset, std::int64_t count);
// The suggested members' short profiles (the answer itself is the list).
std::string suggestions(std::int64_t offset, std::int64_t count);
// The profiles of the friends the signed-in member and uid have in common.
std::string mutualFriends(std::int64_t uid);
// {"users": the followers' short profiles, "count": how many follow uid}.
std::string followers(std::int64_t uid, std::int64_t offset, std::int64_t count);
// The full profile of uid with its declined names, city, photos, friendship, documents count,
// relatives, status and photo counts: {"full", "docs", "ru", "rp", "city", "full_gen",
// "full_ins", "full_dat", "photos", "friend", "status", "wp", "sp", "wp2"}.
std::string fullProfile(std::int64_t uid);
// One page of a wall post's comments, newest first, with their authors and the members they
// answer (also in the dative): {"users", "comments", "users2", "users3"}.
std::string wallComments(std::int64_t postId, std::int64_t ownerId, std::int64_t offset, std::int64_t count);

}  // namespace contacts_script
