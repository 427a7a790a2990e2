#pragma once
// What the engine needs of the conversation screens and of the roots' navigation. The screens
// install their implementation at start; with none installed no chat counts as open and
// nothing is pushed.
#include <memory>

class TamorMessage;

class ChatScreens {
public:
    virtual ~ChatScreens() = default;
    // The dialog descriptor of the chat screen showing now (tablet: the right pane's, else the
    // left pane's; phone: the top of the tab navigation when it is a chat screen), or nullptr.
    virtual std::shared_ptr<TamorMessage> openChat() = 0;
    // Phone: the descriptor of the chat screen on top of the tab navigation, or nullptr.
    virtual std::shared_ptr<TamorMessage> topChatOfTabNavigation() = 0;
    // True when the dialogs tab is on top of the phone's tab navigation.
    virtual bool dialogsTabIsOnTop() = 0;
    // Pushes the chat screen for dialog (the open one for its uid / chat_id, or a new one) on
    // the running root's navigation.
    virtual void showChatForDialog(const std::shared_ptr<TamorMessage>& dialog) = 0;

    static std::shared_ptr<ChatScreens> shared();
    static void setShared(std::shared_ptr<ChatScreens> screens);
};
