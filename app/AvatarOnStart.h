#pragma once
// After sign-in: the signed-in member's avatar is fetched through the image loader, and one
// line says its size and where it came from (network, disk or memory).
namespace app {

void loadAvatarOnStart();

}  // namespace app
