#pragma once
// A forwarded message inside an attachment block: a side bar that spans the message and the
// deeper ones forwarded with it, the sender's avatar, name and time, the text, and a nested
// attachment block of its own. Avatar and link taps go to the messaging engine.
#include <memory>

#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "views/UIFastLabel.h"

class ChatAttachView;

class MessageView : public ui::View, public UIFastLabelDelegate {
public:
    static constexpr gfx::Color kTimeColor = gfx::Color::rgb255(180, 185, 191);

    static std::shared_ptr<MessageView> create(const ui::Rect& frame);

    const std::shared_ptr<ui::ImageView>& sideBar() const { return sideBar_; }
    const std::shared_ptr<ui::ImageView>& avatarImage() const { return avatarImage_; }
    const std::shared_ptr<ui::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<UIFastLabel>& textLabel() const { return textLabel_; }
    const std::shared_ptr<ChatAttachView>& attachView() const { return attachView_; }

    // The avatar's tag holds the sender's member id.
    void tap();
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;
    void setHighlightedTable(bool highlighted);

private:
    explicit MessageView(const ui::Rect& frame);
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    std::shared_ptr<ui::ImageView> sideBar_;
    std::shared_ptr<ui::ImageView> avatarImage_;
    std::shared_ptr<ui::Label> nameLabel_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<UIFastLabel> textLabel_;
    std::shared_ptr<ChatAttachView> attachView_;
};
