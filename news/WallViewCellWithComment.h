#pragma once
// A wall post with a strip for its last comment below: the repost header, the post's text
// (cut, with a button that shows it in full), its attachments, the signer line, the time and
// the like and comment counters. The owner fills the author header (avatar, name, online mark)
// and the strip's four views, then hands over the post; the row's height is the owner's.
// Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"

class TamorPost;

class WallViewCellWithComment : public ui::TableViewCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "WallViewCellWithComment";
    // What the strip adds to the post's own height.
    static constexpr double kStripHeight = 67;

    static std::shared_ptr<WallViewCellWithComment> create();
    WallViewCellWithComment();

    void setPost(const std::shared_ptr<TamorPost>& post);
    const std::shared_ptr<TamorPost>& currentPost() const { return currentPost_; }
    void setName(const std::string& name);
    void setOnline(bool online);
    // When set the comment counter is never shown.
    bool hideComments = false;

    // The repost source's or the signer's wall, by the button tapped.
    void repostButtonClick(ui::Button& sender);
    void showFullButtonClick();
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;

    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;

    // The time text of a post dated `date`, seen at now (seconds since 1970).
    static std::string timeText(double date, double now);
    // The cell's view for owner id: a member's full name or a group's name, from the cache.
    static std::string ownerName(std::int64_t id);

    std::shared_ptr<ui::ImageView> avatar1Image;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<UIFastLabel> messageLabel;
    std::shared_ptr<UIFastLabel> cpyMessageLabel;
    std::shared_ptr<ui::ImageView> repostImage;
    std::shared_ptr<ui::Button> repostButton;
    std::shared_ptr<ui::Button> showFullButton;
    std::shared_ptr<ChatAttachView> attachView;
    std::shared_ptr<ui::ImageView> authorImage;
    std::shared_ptr<ui::Button> authorButton;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::Label> likeLabel;
    std::shared_ptr<ui::ImageView> commentImage;
    std::shared_ptr<ui::Label> commentLabel;
    std::shared_ptr<ui::Label> commentLastLabel;
    std::shared_ptr<ui::ImageView> commentLastImage;
    std::shared_ptr<ui::Label> commentNameLabel;
    std::shared_ptr<ui::Label> commentTextLabel;
    std::shared_ptr<ui::View> background;

protected:
    // A post cell under another reuse identifier, without the strip (the news and search rows).
    WallViewCellWithComment(std::string reuseIdentifier, bool withStrip);
    void loadContent();
    void awakeFromNib();

private:
    void placeName(double cap);

    std::shared_ptr<TamorPost> currentPost_;
    bool withStrip_ = true;
};

// The post row of the news feed and the news search: the same post without the strip.
class NewsPostCell : public WallViewCellWithComment {
public:
    static constexpr const char* kReuseIdentifier = "WallViewCell";
    static std::shared_ptr<NewsPostCell> create();
    NewsPostCell() : WallViewCellWithComment(kReuseIdentifier, false) {}
};
