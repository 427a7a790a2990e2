#pragma once
// After sign-in: the signed-in member's friends are loaded through the social data layer, as
// the friends tab does, and one line says how many there are and how many of them are online.
namespace app {

void loadFriendsOnStart();

}  // namespace app
