#pragma once
// The settings a first run starts with.
namespace app {

// Switches on vibration, the alert sound and the in-app banner for new messages when no run
// has written them yet ("vibr" absent); later runs keep what the member chose.
void writeFirstRunDefaults();

}  // namespace app
