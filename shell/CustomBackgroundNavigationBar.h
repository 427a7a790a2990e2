#pragma once
// A navigation bar whose background the screens choose: a custom image, nothing at all (the
// clear flag), or the platform's own look; and a cross-fade from one background image to
// another. Every bar the shell makes is one of these.
#include <memory>

#include "platform/gfx/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationBar.h"

class CustomBackgroundNavigationBar : public ui::NavigationBar {
public:
    // The tags of the two image views that exist while a cross-fade runs.
    static constexpr int kFadeOutgoingTag = 999;
    static constexpr int kFadeIncomingTag = 998;
    static constexpr double kFadeDuration = 0.3;

    using ui::NavigationBar::NavigationBar;

    // Sets the clear flag too, so only the image shows.
    void setCustomBackgroundImage(const gfx::Image& image);
    gfx::Image customBackgroundImage() const;
    void setClearBackground(bool clear);
    bool clearBackground() const { return clear_; }

    // Cross-fades to the image over kFadeDuration; nothing when the image is already the
    // background (the same pixels). textAdjust is kept for the callers' sake: the title has no
    // vertical adjustment to make here.
    void setFadeToImage(const gfx::Image& image) { setFadeToImageTextAdjust(image, true); }
    void setFadeToImageTextAdjust(const gfx::Image& image, bool textAdjust);
    // The image of the latest cross-fade.
    const gfx::Image& fadeToImage() const { return fadeTo_; }

    // Keeps the cross-fade views behind the bar's content.
    void insertSubviewAtIndex(const std::shared_ptr<ui::View>& view, std::size_t index);

    void drawRect(gfx::Context& context, const ui::Rect& rect) override;

private:
    std::shared_ptr<ui::ImageView> fadeView(int tag) const;

    gfx::Image custom_;
    bool clear_ = false;
    gfx::Image fadeTo_;
};
