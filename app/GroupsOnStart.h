#pragma once
// Communities in the program: the tablet menu's groups list of the signed-in member, and the
// profile page's groups, members and board counters. Installed after the profile page.
namespace app {

void installGroupsScreens();

}  // namespace app
