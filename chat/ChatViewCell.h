#pragma once
// The message bubble of the conversation table: text, attachments, time, read, delete and
// send state, the fail button of a message that could not be sent and, beside incoming
// messages of a multi-user chat, the sender's face. The geometry is computed from the sizes
// the message model laid out in advance, so nothing is measured while scrolling.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"

class TamorMessage;
class ChatViewCell;

class ChatViewCellDelegate {
public:
    virtual ~ChatViewCellDelegate() = default;
    virtual void failButtonPressedInCell(const std::shared_ptr<TamorMessage>& message, ChatViewCell& cell) = 0;
};

// Where the bubble's parts go for one message at one width (points).
struct ChatBubbleGeometry {
    ui::Rect bubble;
    ui::Rect text;
    ui::Rect avatar;
    ui::Rect time;
    ui::Rect failButton;
    ui::Rect sentImage;
    ui::Rect attachView;
};

class ChatViewCell : public ui::TableViewCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseOut = "ChatViewCellOut";
    static constexpr const char* kReuseIn = "ChatViewCellIn";
    static constexpr const char* kFaceFilter = "13_26_26";

    // A cell of either direction, its parts in place; initAsOut then fixes the direction.
    static std::shared_ptr<ChatViewCell> create(bool isOut);
    explicit ChatViewCell(bool isOut);

    void setIsChat(bool isChat) { isChat_ = isChat; }
    bool isChat() const { return isChat_; }
    void initAsOut(bool isOut);
    bool isOut() const { return isOut_; }

    void setMessage(const std::shared_ptr<TamorMessage>& message);
    const std::shared_ptr<TamorMessage>& mess() const { return mess_; }
    void updateReadState();
    void updateDeleteState();
    void updateSendProgress();
    void setSelectedMy(bool selected);
    bool selectedMy() const { return selectedMy_; }

    void setSelectedAnimated(bool selected, bool animated) override;
    // Touching a bubble does not highlight it.
    void setHighlightedAnimated(bool, bool) override {}
    void layoutSubviews() override;

    void tapAvatar();
    void failButtonPressd();
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;

    void setDelegate(std::weak_ptr<ChatViewCellDelegate> d) { delegate_ = std::move(d); }

    // The geometry for a message: W the available width, time text width s, screen scale.
    static ChatBubbleGeometry geometry(const TamorMessage& m, bool isOut, bool isChat, double width,
                                       double cellHeight, double timeTextWidth, double scale);
    // The width a bubble cell lays out at: 480 on the tablet, 320 or the screen's long side on
    // the phone, 32 less while the table is editing.
    static double availableWidth(bool editing);
    // The sender: from_id, else uid.
    static std::int64_t senderOf(const TamorMessage& m);
    // The member's own message: its sender is the signed-in member, or it is marked out.
    static bool isOwn(const TamorMessage& m);
    // The time text of a message date (short time style; 12-hour clocks read in en_US style).
    static std::string timeText(double date);

    std::shared_ptr<ui::ImageView> bubbleImage;
    std::shared_ptr<UIFastLabel> messageLabel2;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ChatAttachView> attachView;
    std::shared_ptr<ui::View> avatarImage;
    std::shared_ptr<ui::ImageView> faceImage;
    std::shared_ptr<ui::ImageView> frameImage;
    std::shared_ptr<ui::View> backgroundViewUnread;
    std::shared_ptr<ui::View> sentImage;
    std::shared_ptr<ui::Button> failButton;

private:
    void loadContent();
    void applyGeometry(double width);
    void showBubble(bool selected);
    void loadFace();

    std::shared_ptr<TamorMessage> mess_;
    bool isOut_ = false;
    bool isChat_ = false;
    bool selectedMy_ = false;
    bool avatarTapInstalled_ = false;
    std::weak_ptr<ChatViewCellDelegate> delegate_;
};

// The typing row: a small bubble, with the typing member's face in a multi-user chat.
class TamorUser;
class ChatProgressCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuse = "ChatProgressCell";
    static std::shared_ptr<ChatProgressCell> create();
    ChatProgressCell();
    void setUser(const std::shared_ptr<TamorUser>& user);

    std::shared_ptr<ui::ImageView> bubbleImage;
    std::shared_ptr<ui::View> avatarImage;
    std::shared_ptr<ui::ImageView> faceImage;
    std::shared_ptr<ui::ImageView> frameImage;
    std::shared_ptr<ui::Label> dots;

private:
    void loadContent();
};

// The day separator row.
class ChatDateCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuse = "ChatDateCell";
    static std::shared_ptr<ChatDateCell> create();
    ChatDateCell();
    std::shared_ptr<ui::Label> dayTimeLabel;

private:
    void loadContent();
};

// Shows a member's face in an image view through the image loader: from memory at once, else
// the loading picture while it loads. A member not in the cache gets the loading picture and
// any older load into the view is dropped, so a reused row never shows someone else's face.
void showChatFace(const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<TamorUser>& user,
                  const std::string& filter, const std::string& placeholder);
