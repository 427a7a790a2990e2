#pragma once
// Shows an image placed by the content mode; the highlighted image instead while highlighted.
#include "platform/gfx/Image.h"
#include "platform/ui/View.h"

namespace ui {

class ImageView : public View {
public:
    ImageView() { setUserInteractionEnabled(false); }
    explicit ImageView(const Rect& frame) : View(frame) { setUserInteractionEnabled(false); }
    // As large as the image.
    explicit ImageView(const gfx::Image& image);

    const gfx::Image& image() const { return image_; }
    void setImage(const gfx::Image& image);
    const gfx::Image& highlightedImage() const { return highlightedImage_; }
    void setHighlightedImage(const gfx::Image& image);
    bool isHighlighted() const { return highlighted_; }
    void setHighlighted(bool on);
    // The image shown now.
    const gfx::Image& currentImage() const;

    Size sizeThatFits(Size size) const override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    gfx::Image image_;
    gfx::Image highlightedImage_;
    bool highlighted_ = false;
};

}  // namespace ui
