#include "app/ChatOnStart.h"

#include "chat/ChatViewController.h"
#include "shell/ShellNeighbours.h"

namespace app {

void installChatScreen() {
    ShellNeighbours::setChatScreenFactory([](const std::shared_ptr<TamorMessage>& dialog) -> ui::ViewControllerPtr {
        return ChatViewController::initWithChat(dialog);
    });
}

}  // namespace app
