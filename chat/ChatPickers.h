#pragma once
// The pickers the conversation screen opens that later subsystems build (audio, videos,
// documents, friends, the members screen, the forward-to picker). The program installs what
// exists; a picker not installed answers no screen, and the screen says so in the log and
// stays as it was. The photo picker comes through the shell's MediaScreens.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/ui/ViewController.h"

class TamorAudio;
class TamorVideo;
class TamorDocument;
class TamorMessage;

class ChatPickers {
public:
    using AudioPicked = std::function<void(const std::shared_ptr<TamorAudio>&)>;
    using VideoPicked = std::function<void(const std::shared_ptr<TamorVideo>&)>;
    using DocumentPicked = std::function<void(const std::shared_ptr<TamorDocument>&)>;
    using FriendsPicked = std::function<void(const std::vector<std::int64_t>&)>;

    virtual ~ChatPickers() = default;
    // The signed-in member's lists, each handing one pick back; composer: the screen a pick
    // returns to.
    virtual ui::ViewControllerPtr audioPickerScreen(AudioPicked, const ui::ViewControllerPtr& /*composer*/) {
        return nullptr;
    }
    virtual ui::ViewControllerPtr videoPickerScreen(VideoPicked, const ui::ViewControllerPtr&) { return nullptr; }
    virtual ui::ViewControllerPtr documentPickerScreen(DocumentPicked, const ui::ViewControllerPtr&) {
        return nullptr;
    }
    // One of the member's friends, titled "SelectFriends".
    virtual ui::ViewControllerPtr friendPickerScreen(FriendsPicked, const ui::ViewControllerPtr&) { return nullptr; }
    // The members screen of a conversation; with a new member's id, the screen that makes a new
    // chat of the dialog's two members and that one.
    virtual ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>&) { return nullptr; }
    virtual ui::ViewControllerPtr newChatMembersScreen(const std::shared_ptr<TamorMessage>&, std::int64_t) {
        return nullptr;
    }
    // Where to forward messages to.
    virtual ui::ViewControllerPtr forwardPickerScreen(const std::vector<std::shared_ptr<TamorMessage>>&) {
        return nullptr;
    }

    static std::shared_ptr<ChatPickers> shared();
    static void setShared(std::shared_ptr<ChatPickers> pickers);
};
