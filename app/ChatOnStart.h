#pragma once

namespace app {

// Installs the conversation screen as the shell's chat screen, so the dialogs list, links,
// pushes, banners and profiles all open it (the engine reaches it through the root's
// ChatScreens, which makes screens through the shell).
void installChatScreen();

}  // namespace app
