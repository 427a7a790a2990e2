#include "platform/ui/ImageView.h"

#include "platform/gfx/Context.h"

namespace ui {

ImageView::ImageView(const gfx::Image& image) : View(Rect{{0, 0}, image.size()}), image_(image) {
    setUserInteractionEnabled(false);
}

void ImageView::setImage(const gfx::Image& image) {
    image_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlightedImage(const gfx::Image& image) {
    highlightedImage_ = image;
    setNeedsDisplay();
}

void ImageView::setHighlighted(bool on) {
    highlighted_ = on;
    setNeedsDisplay();
}

const gfx::Image& ImageView::currentImage() const {
    return highlighted_ && !highlightedImage_.isNull() ? highlightedImage_ : image_;
}

Size ImageView::sizeThatFits(Size) const { return currentImage().size(); }

void ImageView::drawRect(gfx::Context& context, const Rect& rect) {
    const gfx::Image& img = currentImage();
    if (img.isNull()) return;
    context.drawImage(img, rectForContentMode(contentMode(), img.size(), rect));
}

}  // namespace ui
