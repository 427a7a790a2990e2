#pragma once
// The post composer where the profile page does not open it itself: the news tab's first row
// writes on the member's own wall, starting with a picked photo or video when one is given.
namespace app {

void installWallComposer();

}  // namespace app
