#pragma once
// An image view for attachment pictures with a veil that shows while the picture loads. The
// veil is not a subview: whoever shows the image view puts it into the same superview (above
// or below), and the view keeps it on its own frame.
#include <memory>

#include "platform/ui/ImageView.h"

class ImageViewMy : public ui::ImageView {
public:
    ImageViewMy() : ImageViewMy(ui::Rect{}) {}
    explicit ImageViewMy(const ui::Rect& frame);

    const std::shared_ptr<ui::View>& placeholderView() const { return placeholderView_; }
    void setPlaceholderView(std::shared_ptr<ui::View> view) { placeholderView_ = std::move(view); }

    void setFrame(const ui::Rect& frame) override;
    void layoutSubviews() override;

private:
    std::shared_ptr<ui::View> placeholderView_;
};
