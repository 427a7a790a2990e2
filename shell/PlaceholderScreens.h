#pragma once
// Stand-ins for screens of subsystems not built yet: a tab screen with its tab item and bar tag
// and a conversation screen for a dialog, each showing that the real screen is missing. The
// dialogs tab stand-in shows the unread-messages count as its tab badge, as the real one does.
#include <memory>
#include <string>

#include "shell/ContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "shell/ShellNeighbours.h"

class PlaceholderTabScreen : public ContainerViewController {
public:
    explicit PlaceholderTabScreen(ShellNeighbours::Tab tab);
    ~PlaceholderTabScreen() override;

    ShellNeighbours::Tab tab() const { return tab_; }
    void loadView() override;

    // The tab badge from the engine's counters: the unread messages, none for 0.
    void unreadMessagesDidChanged();

private:
    ShellNeighbours::Tab tab_;
};

class PlaceholderChatScreen : public CContainerViewController, public ChatScreen {
public:
    explicit PlaceholderChatScreen(std::shared_ptr<TamorMessage> dialog);
    std::shared_ptr<TamorMessage> currentChat() const override { return dialog_; }
    void loadView() override;

private:
    std::shared_ptr<TamorMessage> dialog_;
};

// A white view saying text in its middle, for the stand-ins.
std::shared_ptr<ui::View> makePlaceholderView(const std::string& text);
