#include "views/ImageViewMy.h"

ImageViewMy::ImageViewMy(const ui::Rect& frame) : ui::ImageView(frame) {
    placeholderView_ = std::make_shared<ui::View>(frame);
    placeholderView_->setBackgroundColor(gfx::Color{0.01, 0.01, 0.01, 0.1});
    setUserInteractionEnabled(true);
    setClipsToBounds(true);
}

void ImageViewMy::setFrame(const ui::Rect& frame) {
    ui::ImageView::setFrame(frame);
    if (placeholderView_) placeholderView_->setFrame(frame);
}

void ImageViewMy::layoutSubviews() {
    ui::ImageView::layoutSubviews();
    if (placeholderView_) placeholderView_->setFrame(frame());
}
