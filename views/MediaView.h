#pragma once
// A document attachment: a preview picture with the name on a backdrop, or, without a preview,
// a small icon followed by the name. Every frame is set by the block that shows it.
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "views/ImageViewMy.h"

class MediaView : public ui::Control {
public:
    static constexpr gfx::Color kNameColor = gfx::Color::rgb255(98, 118, 138);
    static constexpr gfx::Color kPressedNameColor = gfx::Color::rgb255(63, 129, 191);


    static std::shared_ptr<MediaView> create();

    const std::shared_ptr<ImageViewMy>& image() const { return image_; }
    const std::shared_ptr<ui::ImageView>& imageLabel() const { return imageLabel_; }
    const std::shared_ptr<ui::Label>& label() const { return label_; }

    // The touch highlight: a row without preview turns its name blue while pressed.
    void setHighlighted(bool highlighted) override;
    // The host cell's selection: white name and the pressed icon.
    void setHighlightedTable(bool highlighted);

private:
    MediaView();
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    std::shared_ptr<ImageViewMy> image_;
    std::shared_ptr<ui::ImageView> imageLabel_;
    std::shared_ptr<ui::Label> label_;
};
