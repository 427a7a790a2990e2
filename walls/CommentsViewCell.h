#pragma once
// The row of one comment: the author's avatar, name and online mark, the time followed by whom
// the comment answers, the rich text, the attachments, and the like count flush with the
// right edge, under a larger touch area that the list may give a tap. The text and heights
// come measured with the comment; the row measures only the name and the like count.
//
// The list fills the avatar, calls setName and setOnline, then setComment; the row's height
// is the comment's heightPortrait or heightLandscape.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"
#include "walls/WallAuthorCell.h"

class TamorComment;

class CommentsViewCell : public WallAuthorCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "CommentsViewCell";

    static std::shared_ptr<CommentsViewCell> create();
    CommentsViewCell();

    void setComment(const std::shared_ptr<TamorComment>& comment);
    const std::shared_ptr<TamorComment>& currentComment() const { return currentComment_; }

    // The time line: the time, then "ReplyTo" with the answered member's first name (the
    // dative form when the first preferred language is Russian and the member has one).
    static std::string timeLine(const TamorComment& comment, double now);

    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;
    void layoutSubviews() override;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;

    std::shared_ptr<UIFastLabel> messageLabel;
    std::shared_ptr<ChatAttachView> attachView;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::Label> likeLabel;
    std::shared_ptr<ui::View> likeTouchView;

private:
    void loadContent();
    void awakeFromNib();
    // Places the like counter from the text its label holds; returns the text's width.
    double placeLikeCounter();

    std::shared_ptr<TamorComment> currentComment_;
};
