#pragma once
// A wall post with a strip for its last comment below it, the row of the News tab's comments
// segment. The post's part is the wall's post cell; the owner fills the strip's heading, the
// comment author's avatar and name, and the comment's text, before it hands over the post.
// The row is the post's height plus kStripHeight. Main thread only.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "walls/WallViewCell.h"

class WallViewCellWithComment : public WallViewCell {
public:
    static constexpr const char* kReuseIdentifier = "WallViewCellWithComment";
    // What the strip adds to the post's own height.
    static constexpr double kStripHeight = 67;

    static std::shared_ptr<WallViewCellWithComment> create() { return createAs<WallViewCellWithComment>(); }
    WallViewCellWithComment() : WallViewCell(kReuseIdentifier) {}

    void loadContent() override;
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> commentLastLabel;
    std::shared_ptr<ui::ImageView> commentLastImage;
    std::shared_ptr<ui::Label> commentNameLabel;
    std::shared_ptr<ui::Label> commentTextLabel;
};
