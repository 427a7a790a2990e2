#pragma once
// What the shell needs to recognise in screens that later subsystems build: the phone root's
// lookups, its rotation forwarding and its teardown ask an open screen for its role by casting
// to these. A screen derives from the roles it plays (besides CContainerViewController).
#include <cstdint>
#include <memory>

#include "SDK/model/TamorValue.h"

class TamorMessage;
class TamorUser;
class TamorGroup;
class TamorPost;
class TamorPhoto;
class TamorVideo;
class TamorTopic;
namespace ui {
class ViewController;
}

// A conversation screen.
class ChatScreen {
public:
    virtual ~ChatScreen() = default;
    // The dialog descriptor: uid for a private dialog, chat_id for a multi-user chat.
    virtual std::shared_ptr<TamorMessage> currentChat() const = 0;
};

// The profile page of a member or a community.
class WallScreen {
public:
    virtual ~WallScreen() = default;
    virtual std::shared_ptr<TamorUser> ownerUser() const = 0;
    virtual std::shared_ptr<TamorGroup> ownerGroup() const = 0;
};

// A screen with a delegate that may be a wall screen.
class ScreenWithDelegate {
public:
    virtual ~ScreenWithDelegate() = default;
    virtual std::shared_ptr<ui::ViewController> screenDelegate() const = 0;
    virtual void clearScreenDelegate() = 0;
};

// The comments screen of a post, a photo or a video (one of the three is set).
class CommentsScreen {
public:
    virtual ~CommentsScreen() = default;
    virtual std::shared_ptr<TamorPost> currentPost() const = 0;
    virtual std::shared_ptr<TamorPhoto> currentPhoto() const = 0;
    virtual std::shared_ptr<TamorVideo> currentVideo() const = 0;
};

// The comment thread of a discussion-board topic.
class TopicCommentsScreen {
public:
    virtual ~TopicCommentsScreen() = default;
    virtual std::shared_ptr<TamorTopic> currentTopic() const = 0;
    virtual TamorValue currentGid() const = 0;
};

// The news search screen.
class NewsSearchScreen {
public:
    virtual ~NewsSearchScreen() = default;
};

// The in-app browser.
class BrowserScreen {
public:
    virtual ~BrowserScreen() = default;
};

// The wall in its own-page form, the phone's Wall tab.
class WallTabScreen {
public:
    virtual ~WallTabScreen() = default;
    // Selects the first segment of the page's segmented control.
    virtual void selectFirstSegment() = 0;
    // Shows the member's page (the own profile, once loaded).
    virtual void setUser(const std::shared_ptr<TamorUser>& user) = 0;
};

// The news screen, the phone's News tab: close stops its refresh timer.
class NewsTabScreen {
public:
    virtual ~NewsTabScreen() = default;
    virtual void close() = 0;
};

// A screen with a segmented control in its header (news, media): the tablet menu opens it on
// one of its segments. Selecting sends the control's value-changed action.
class SegmentedTabScreen {
public:
    virtual ~SegmentedTabScreen() = default;
    virtual void setSelectedSegmentIndex(int index) = 0;
};

// A screen that must stop its timers and observers before it is thrown away.
class ForceClosableScreen {
public:
    virtual ~ForceClosableScreen() = default;
    virtual void forceClose() = 0;
};
