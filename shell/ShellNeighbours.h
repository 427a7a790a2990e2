#pragma once
// What the shell needs of subsystems built after it: the five tab screens (and the groups
// screen of the tablet menu), the conversation screen, the audio player screen, and the logout
// reset of the people, media and groups data controllers. Each subsystem installs its part at
// start; until then the tabs and the conversation screen are placeholders that say so, there
// is no player, and there is nothing to reset. Main thread only.
#include <functional>
#include <memory>

#include "platform/ui/ViewController.h"

class ContainerViewController;
class TamorMessage;

class ShellNeighbours {
public:
    // Groups: the member's own groups, a row of the tablet menu (the phone has no such tab).
    enum class Tab { News, Wall, Messages, Contacts, Media, Groups };
    using TabFactory = std::function<std::shared_ptr<ContainerViewController>()>;
    // The chat screen for a dialog descriptor (see ChatScreen).
    using ChatScreenFactory = std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorMessage>& dialog)>;

    // The shared audio player as the phone root sees it.
    class Player {
    public:
        virtual ~Player() = default;
        // True when the play queue holds a track.
        virtual bool hasList() = 0;
        // The player screen, pushed by the upward swipe over the Media tab.
        virtual ui::ViewControllerPtr playerScreen() = 0;
    };

    // The data controllers the shell empties at logout but cannot name.
    enum class Store { Contacts, Media, Groups };

    static void setTabFactory(Tab tab, TabFactory factory);
    // The installed screen, or a placeholder.
    static std::shared_ptr<ContainerViewController> makeTab(Tab tab);

    static void setChatScreenFactory(ChatScreenFactory factory);
    // The installed screen, or a placeholder conversation screen.
    static ui::ViewControllerPtr makeChatScreen(const std::shared_ptr<TamorMessage>& dialog);

    static void setPlayer(std::shared_ptr<Player> player);
    static std::shared_ptr<Player> player();

    static void setCleanUp(Store store, std::function<void()> cleanUp);
    // Runs the store's reset when one is installed.
    static void cleanUp(Store store);

    // Whether each part is installed (the program's start-up reports the empty ones).
    static bool hasTabFactory(Tab tab);
    static bool hasChatScreenFactory();
    static bool hasCleanUp(Store store);

    // Forgets everything installed (tests).
    static void reset();
};
