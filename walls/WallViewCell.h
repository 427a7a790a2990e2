#pragma once
// The row of one wall or news post: the author's avatar, name and online mark, the post's rich
// text (cut, with a button that shows the rest), a repost's header (the reposter's own words,
// then the source's name), the attachments, the signer of a community post, and the time with
// the like and comment counters along the bottom edge. The texts and heights come measured
// with the post; the row only places them and measures the name, the time and the counters.
//
// The list that shows it fills the avatar, calls setName and setOnline (and picks the online
// mark's images), then setPost. The row's height is the post's (see rowHeightForPost), and the
// counters hang from its bottom edge.
//
// A subclass (the news rows) builds its extra views in loadContent after calling this one's,
// and extends setPost and layoutSubviews the same way.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/ChatAttachView.h"
#include "views/UIFastLabel.h"
#include "walls/WallAuthorCell.h"

class TamorPost;

class WallViewCell : public WallAuthorCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "WallViewCell";
    // The room under a cut text for the show-full button.
    static constexpr double kShowFullRoom = 17;

    // A row with its views in place.
    static std::shared_ptr<WallViewCell> create();
    // A subclass's row, made and prepared the same way.
    template <class Cell>
    static std::shared_ptr<Cell> createAs() {
        auto cell = std::make_shared<Cell>();
        cell->loadContent();
        cell->awakeFromNib();
        return cell;
    }
    explicit WallViewCell(std::string reuseIdentifier = kReuseIdentifier);

    // The row height for the post in the orientation: its measured height, less the part of a
    // cut text that is not shown, plus room for the show-full button.
    static double rowHeightForPost(const TamorPost& post, bool landscape);

    virtual void setPost(const std::shared_ptr<TamorPost>& post);
    const std::shared_ptr<TamorPost>& currentPost() const { return currentPost_; }

    // The page of the reposted source (repostButton) or of the signer (authorButton).
    void repostButtonClick(const ui::Button& sender);
    void showFullButtonClick();

    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;
    void layoutSubviews() override;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;

    // The owner id a header button opens: the repost's source (its commenter when set) or the
    // signer.
    std::int64_t ownerIdForButton(const ui::Button& sender) const;
    // The title of an owner id: a community's name (id 0 or below), else the member's names.
    static std::string titleForOwnerId(std::int64_t ownerId);

    // When set, the comment counter never shows.
    bool hideComments = false;

    std::shared_ptr<UIFastLabel> messageLabel;
    std::shared_ptr<ui::Button> showFullButton;
    std::shared_ptr<UIFastLabel> cpyMessageLabel;
    std::shared_ptr<ui::ImageView> repostImage;
    std::shared_ptr<ui::Button> repostButton;
    std::shared_ptr<ChatAttachView> attachView;
    std::shared_ptr<ui::ImageView> authorImage;
    std::shared_ptr<ui::Button> authorButton;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::Label> likeLabel;
    std::shared_ptr<ui::ImageView> commentImage;
    std::shared_ptr<ui::Label> commentLabel;

    // Builds the views; a subclass adds its own after calling this.
    virtual void loadContent();
    // Prepares the built views (colours, titles, delegates).
    virtual void awakeFromNib();

protected:
    std::shared_ptr<TamorPost> currentPost_;
};
