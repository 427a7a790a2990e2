#pragma once
// The people screens in their places: the Friends tab, the friend picker behind the dialogs
// tab's new-message button, and the people screens other screens open (a chat's members, the
// add-person picker, a member's friends, likers, the forward-to picker).
namespace app {

void installPeopleScreens();

}  // namespace app
