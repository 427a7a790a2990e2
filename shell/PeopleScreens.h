#pragma once
// The people screens that screens built before them open: a chat's members, the friend picker
// for adding a person, the list of a member's friends, the likers of an item and the forward-to
// picker. Installed at start by the program; until then (and in tests that install nothing)
// shared() is empty and the buttons that would open them do nothing. Main thread only.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ViewController.h"

class TamorMessage;
class TamorPost;
class TamorPhoto;
class TamorVideo;
class TamorAudio;

// Receives the members chosen in the friend picker: their ids in the order they were picked.
class FriendsSelectViewControllerDelegate {
public:
    virtual ~FriendsSelectViewControllerDelegate() = default;
    virtual void didSelectFriends(const std::vector<std::int64_t>& uids) = 0;
};

// What a conversation screen takes from the forward-to picker into its composer.
class ChatAttachTarget {
public:
    virtual ~ChatAttachTarget() = default;
    virtual void attachMessages(const std::vector<std::shared_ptr<TamorMessage>>& messages) = 0;
    virtual void attachPost(const std::shared_ptr<TamorPost>& post) = 0;
    virtual void didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) = 0;
    virtual void didSelectVideo(const std::shared_ptr<TamorVideo>& video) = 0;
    virtual void didSelectAudio(const std::shared_ptr<TamorAudio>& audio) = 0;
};

class PeopleScreens {
public:
    virtual ~PeopleScreens() = default;

    // The members screen of a multi-user chat, or for a one-to-one dialog the form that makes
    // a chat of it (the descriptor is shared with the chat screen).
    virtual ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>& chat) = 0;
    // The members screen in the form for a one-to-one dialog, with a third person already
    // picked (the chat screen's add-person button).
    virtual ui::ViewControllerPtr newChatScreenWithPerson(const std::shared_ptr<TamorMessage>& dialog,
                                                          std::int64_t uid) = 0;
    // The picker that hands the first friend tapped to the delegate and closes.
    virtual ui::ViewControllerPtr addPersonPicker(std::weak_ptr<FriendsSelectViewControllerDelegate> delegate) = 0;
    // A member's friends (or the mutual friends of the member and the signed-in one); a tap
    // opens a friend's page. name: the member's first name for the title.
    virtual ui::ViewControllerPtr friendsOfMember(std::int64_t uid, const std::string& name, bool mutual) = 0;
    // The members who liked an item: type "post", "photo", "video" or "comment".
    virtual ui::ViewControllerPtr likersScreen(std::int64_t itemId, std::int64_t ownerId, const std::string& type) = 0;

    // The forward-to picker with one item set; the chosen conversation opens with it attached.
    struct Forwarded {
        std::vector<std::shared_ptr<TamorMessage>> messages;
        std::shared_ptr<TamorPost> post;
        std::shared_ptr<TamorVideo> video;
        std::shared_ptr<TamorPhoto> photo;
        std::shared_ptr<TamorAudio> audio;
    };
    virtual ui::ViewControllerPtr forwardPicker(const Forwarded& item) = 0;
    // The members who follow the member uid.
    virtual ui::ViewControllerPtr followersScreen(std::int64_t uid) = 0;

    static std::shared_ptr<PeopleScreens> shared();
    static void setShared(std::shared_ptr<PeopleScreens> screens);
};
