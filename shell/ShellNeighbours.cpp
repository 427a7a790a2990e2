#include "shell/ShellNeighbours.h"

#include <map>

#include "platform/core/Seam.h"
#include "shell/PlaceholderScreens.h"

namespace {

struct Installed {
    std::map<ShellNeighbours::Tab, ShellNeighbours::TabFactory> tabs;
    ShellNeighbours::ChatScreenFactory chat;
    std::shared_ptr<ShellNeighbours::Player> player;
    std::map<ShellNeighbours::Store, std::function<void()>> cleanUps;
};

Installed& installed() {
    static Installed instance;
    return instance;
}

}  // namespace

void ShellNeighbours::setTabFactory(Tab tab, TabFactory factory) { installed().tabs[tab] = std::move(factory); }

std::shared_ptr<ContainerViewController> ShellNeighbours::makeTab(Tab tab) {
    auto it = installed().tabs.find(tab);
    if (it != installed().tabs.end() && it->second)
        if (auto screen = it->second()) return screen;
    return std::make_shared<PlaceholderTabScreen>(tab);
}

void ShellNeighbours::setChatScreenFactory(ChatScreenFactory factory) { installed().chat = std::move(factory); }

ui::ViewControllerPtr ShellNeighbours::makeChatScreen(const std::shared_ptr<TamorMessage>& dialog) {
    if (installed().chat)
        if (auto screen = installed().chat(dialog)) return screen;
    return std::make_shared<PlaceholderChatScreen>(dialog);
}

void ShellNeighbours::setPlayer(std::shared_ptr<Player> player) { installed().player = std::move(player); }
std::shared_ptr<ShellNeighbours::Player> ShellNeighbours::player() { return installed().player; }

void ShellNeighbours::setCleanUp(Store store, std::function<void()> cleanUp) {
    installed().cleanUps[store] = std::move(cleanUp);
}

void ShellNeighbours::cleanUp(Store store) {
    auto it = installed().cleanUps.find(store);
    if (it != installed().cleanUps.end() && it->second) it->second();
}

bool ShellNeighbours::hasTabFactory(Tab tab) {
    auto it = installed().tabs.find(tab);
    return it != installed().tabs.end() && it->second;
}

bool ShellNeighbours::hasChatScreenFactory() { return static_cast<bool>(installed().chat); }

bool ShellNeighbours::hasCleanUp(Store store) {
    auto it = installed().cleanUps.find(store);
    return it != installed().cleanUps.end() && it->second;
}

void ShellNeighbours::reset() { installed() = Installed{}; }

namespace {
const core::Seam newsTabSeam{"ShellNeighbours.NewsTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::News); }};
const core::Seam wallTabSeam{"ShellNeighbours.WallTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::Wall); }};
const core::Seam messagesTabSeam{"ShellNeighbours.MessagesTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::Messages); }};
const core::Seam contactsTabSeam{"ShellNeighbours.ContactsTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::Contacts); }};
const core::Seam mediaTabSeam{"ShellNeighbours.MediaTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::Media); }};
const core::Seam groupsTabSeam{"ShellNeighbours.GroupsTab", [] { return ShellNeighbours::hasTabFactory(ShellNeighbours::Tab::Groups); }};
const core::Seam chatScreenSeam{"ShellNeighbours.ChatScreen", [] { return ShellNeighbours::hasChatScreenFactory(); }};
const core::Seam playerSeam{"ShellNeighbours.Player", [] { return ShellNeighbours::player() != nullptr; }};
const core::Seam contactsCleanUpSeam{"ShellNeighbours.ContactsCleanUp", [] { return ShellNeighbours::hasCleanUp(ShellNeighbours::Store::Contacts); }};
const core::Seam mediaCleanUpSeam{"ShellNeighbours.MediaCleanUp", [] { return ShellNeighbours::hasCleanUp(ShellNeighbours::Store::Media); }};
const core::Seam groupsCleanUpSeam{"ShellNeighbours.GroupsCleanUp", [] { return ShellNeighbours::hasCleanUp(ShellNeighbours::Store::Groups); }};
}  // namespace
