#include "app/ChatOnStart.h"

#include "chat/ChatViewController.h"
#include "shell/ShellNeighbours.h"

namespace app {

namespace {
std::weak_ptr<ChatViewController>& lastOpened() {
    static std::weak_ptr<ChatViewController> screen;
    return screen;
}
}  // namespace

void installChatScreen() {
    ShellNeighbours::setChatScreenFactory([](const std::shared_ptr<TamorMessage>& dialog) -> ui::ViewControllerPtr {
        auto screen = ChatViewController::initWithChat(dialog);
        lastOpened() = screen;
        return screen;
    });
}

std::shared_ptr<ChatViewController> lastChatScreen() { return lastOpened().lock(); }

}  // namespace app
