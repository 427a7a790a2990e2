#pragma once
#include <memory>

class ChatViewController;

namespace app {

// Installs the conversation screen as the shell's chat screen, so the dialogs list, links,
// pushes, banners and profiles all open it (the engine reaches it through the root's
// ChatScreens, which makes screens through the shell).
void installChatScreen();

// The conversation screen opened last, while it lives (the tour's steps act on it).
std::shared_ptr<ChatViewController> lastChatScreen();

}  // namespace app
