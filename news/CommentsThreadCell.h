#pragma once
// One comment of the thread: the author's avatar and name with the online mark, the text with
// its links and attachments, when it was written, whom it answers, and its likes. The screen
// fills the name and avatar from the cache and hands the comment over.
#include <memory>
#include <string>

#include "SDK/model/TamorComment.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"

class CommentsThreadCell : public ui::TableViewCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "CommentsViewCell";
    static std::shared_ptr<CommentsThreadCell> create();
    CommentsThreadCell();

    std::shared_ptr<ui::ImageView> avatar1Image;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<UIFastLabel> messageLabel;
    std::shared_ptr<ChatAttachView> attachView;
    std::shared_ptr<ui::Label> timeLabel;
    // Whom the comment answers.
    std::shared_ptr<ui::Label> replyLabel;
    // Carries the comment id in its tag; a tap opens the comment's likers.
    std::shared_ptr<ui::View> likeTouchView;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::Label> likeLabel;

    void setName(const std::string& name);
    void setOnline(bool online);
    void setComment(const std::shared_ptr<TamorComment>& comment);
    const std::shared_ptr<TamorComment>& currentComment() const { return comment_; }

    void layoutSubviews() override;
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;

private:
    void loadContent();
    std::shared_ptr<TamorComment> comment_;
};
