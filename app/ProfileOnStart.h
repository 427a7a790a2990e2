#pragma once
// The profile page in the program: the Wall tab (the member's own page, on the phone's tab bar
// and the tablet's menu) and the screens its counters open.
namespace app {

void installProfile();

}  // namespace app
