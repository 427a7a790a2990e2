#pragma once
// The row of the dialogs list: the peer's avatar (or up to four members' of a chat), the name
// or chat title with the online or chat mark, the last message, its time, and the read state.
// The list fills it, chooses the avatar images and frames a chat row's avatars; the row lays
// out its texts for the device and orientation and colours itself by the read state.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class MessagesViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "MessagesViewCell";
    static constexpr double kRowHeight = 69;

    enum CellStyle { CellStyleDialog = 0, CellStyleChat = 1 };
    enum MessageStyle { MessageStyleText = 0, MessageStyleAttachment = 1 };

    // A row with its look in place, as the list makes one.
    static std::shared_ptr<MessagesViewCell> create();
    MessagesViewCell();

    void setMessage(const std::string& text) { messageLabel->setText(text); }
    void setName(const std::string& name);
    // The last message is shown with its author's small avatar (the member's own for an
    // outgoing one): one line of text beside the avatar, on a rounded background while unread.
    void setIsOut(bool isOut);
    bool isOut() const { return isOut_; }
    void setOnline(bool online) { onlineImage->setHidden(!online); }
    // CellStyleChat shows the chat mark and moves the name right of it; other values but
    // CellStyleDialog change nothing.
    void setCellStyle(int style);
    // The colour of the message: text, or the word standing for an attachment.
    void setMessageStyle(int style);
    // Seconds since 1970: a time of today, "Yesterday", or a date.
    void setTime(double t);
    // nextUnread: the row below shows an unread incoming message, whose tint the separator
    // then matches.
    void setUnreadedAndPrevUnread(bool unread, bool nextUnread);

    void layoutSubviews() override;

    // The time text of setTime, for the moment t seen at now.
    static std::string timeText(double t, double now);

    std::shared_ptr<ui::ImageView> avatar1Image;
    std::shared_ptr<ui::ImageView> avatar2Image;
    std::shared_ptr<ui::ImageView> avatar3Image;
    std::shared_ptr<ui::ImageView> avatar4Image;
    std::shared_ptr<ui::ImageView> avatarMyImage;
    std::shared_ptr<ui::ImageView> myMessageBackground;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::ImageView> groupImage;
    std::shared_ptr<ui::View> sepView;
    std::shared_ptr<ui::View> background;

private:
    void loadContent();
    void awakeFromNib();
    double rowWidth() const;

    bool isOut_ = false;
};
