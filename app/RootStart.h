#pragma once
// The shell's launch once the session step has finished: the shared audio player is made; the
// main window shows the root for the stored session (the phone root, which starts the
// messaging engine) or the login screen; then the first-run settings and push registration;
// then the application becomes active.
namespace app {

void launchShell();

}  // namespace app
