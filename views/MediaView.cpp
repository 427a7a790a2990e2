#include "views/MediaView.h"

MediaView::MediaView() = default;

void MediaView::setUp() {
    setBackgroundColor(gfx::Color::clear());
    setClipsToBounds(true);
    image_ = std::make_shared<ImageViewMy>();
    imageLabel_ = std::make_shared<ui::ImageView>();
    imageLabel_->setImage(gfx::Image::named("DocumentLabelBg").stretchable(7, 7));
    label_ = std::make_shared<ui::Label>();
    label_->setUserInteractionEnabled(false);  // a touch on the name opens the document
    label_->setNumberOfLines(1);
    label_->setTextColor(kNameColor);
    label_->setHighlightedTextColor(gfx::Color::white());
    addSubview(image_);
    addSubview(imageLabel_);
    addSubview(label_);
}

std::shared_ptr<MediaView> MediaView::create() {
    std::shared_ptr<MediaView> view(new MediaView());
    view->setUp();
    return view;
}

void MediaView::setHighlighted(bool highlighted) {
    ui::Control::setHighlighted(highlighted);
    if (imageLabel_->isHidden()) label_->setHighlightedTextColor(kPressedNameColor);
    label_->setHighlighted(highlighted);
}

void MediaView::setHighlightedTable(bool highlighted) {
    label_->setHighlightedTextColor(gfx::Color::white());
    label_->setHighlighted(highlighted);
    image_->setHighlighted(highlighted);
}
