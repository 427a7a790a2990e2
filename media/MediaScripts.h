#pragma once
// The scripts of the media data layer's composite calls. Every value a script takes is written
// as a literal of the script language (numbers in decimal, texts quoted), so no outside text
// can change what a script does.
#include <cstdint>
#include <string>

namespace media_script {

// The owner's real albums with covers and one photo each of the saved, wall, all and (for a
// member) tagged photos: {"albums", "albums2", "albums5", "albums3"[, "albums4"]}.
std::string photoAlbums(std::int64_t owner);
// One page of a photo's comments, newest first, with their authors and the photo's owner as a
// member or a group: {"comments", "users", "owneru", "ownerg"}.
std::string photoComments(std::int64_t pid, std::int64_t owner, std::int64_t offset, std::int64_t count);
// The number of likes and the likers' profiles: {"count", "users"}.
std::string likers(std::int64_t item, std::int64_t owner, const std::string& type, std::int64_t offset,
                   std::int64_t count, bool friendsOnly);

}  // namespace media_script
