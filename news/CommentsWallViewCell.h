#pragma once
// The commented wall post at the top of its comments: the reposted text under a header naming
// its owner, the post's own text, its attachments (the screen's poll block laid over the poll's
// place), the signer line and the like line. It measures no text: every size comes from the
// post's precomputed layout for both orientations.
#include <memory>

#include "SDK/model/TamorPost.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"

class CommentsWallViewCell : public ui::TableViewCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "CommentsWallViewCell";
    static std::shared_ptr<CommentsWallViewCell> create();
    CommentsWallViewCell();

    std::shared_ptr<ui::Button> repostButton;
    std::shared_ptr<UIFastLabel> messageLabel;
    std::shared_ptr<UIFastLabel> cpyMessageLabel;
    std::shared_ptr<ui::Button> authorButton;
    std::shared_ptr<ui::ImageView> repostImage;
    std::shared_ptr<ChatAttachView> attachView;
    // The screen's poll block; the cell only holds and places it.
    std::shared_ptr<ui::View> pollView;
    std::shared_ptr<ui::ImageView> authorImage;
    std::shared_ptr<ui::Label> likeLabel;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::View> downLine;

    const std::shared_ptr<TamorPost>& currentPost() const { return currentPost_; }
    void setPost(const std::shared_ptr<TamorPost>& post);
    void setPollView(std::shared_ptr<ui::View> view) { pollView = std::move(view); }
    // Opens the wall of the reposted owner (or commenter) or of the signer.
    void repostButtonClick(const ui::Control& sender);

    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    // The cell never shows a selected state.
    void setSelectedAnimated(bool, bool) override {}
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;

private:
    void loadContent();
    std::shared_ptr<TamorPost> currentPost_;
};
