#pragma once
// The --comments option: opens the comments screen of one wall post once signed in and logs
// how many of the post's comments its first page brought.
#include <cstdint>

namespace app {

void openCommentsOnStart(std::int64_t owner, std::int64_t postId);
// Logout: lets the screen go, which cancels its requests.
void closeCommentsOnStart();

}  // namespace app
