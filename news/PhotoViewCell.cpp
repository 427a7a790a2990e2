#include "news/PhotoViewCell.h"

#include "news/CommentsCellSupport.h"

std::shared_ptr<PhotoViewCell> PhotoViewCell::create() {
    auto cell = std::make_shared<PhotoViewCell>();
    cell->loadContent();
    return cell;
}

PhotoViewCell::PhotoViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

void PhotoViewCell::loadContent() {
    using namespace commentcells;
    setFrame({0, 0, 320, 139});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    image = makeImageView({9, 4, 110, 110});
    image->setContentMode(ui::ContentMode::ScaleAspectFill);
    image->setClipsToBounds(true);
    likeImage = makeImageView({9, 119, 13, 12}, "WallPost_like_small");
    likeLabel = makeLabel({27, 115, 280, 21}, gfx::Font::systemFont(13), gfx::Color::rgb255(69, 95, 135));
    downLine = makeDownLine(320, 138);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{image, likeImage, likeLabel, downLine})
        contentView()->addSubview(v);
}

void PhotoViewCell::setPhoto(const std::shared_ptr<TamorPhoto>& photo) {
    if (!photo) return;
    commentcells::bindImage(image, photo->src_big.toString(), "4");
    const bool none = commentcells::likeCount(photo->likes) == 0;
    likeLabel->setHidden(none);
    likeImage->setHidden(none);
    if (!none) likeLabel->setText(commentcells::likeText(photo->likes));
}
