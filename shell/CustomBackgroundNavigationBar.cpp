#include "shell/CustomBackgroundNavigationBar.h"

#include "platform/gfx/Context.h"

namespace {
bool sameImage(const gfx::Image& a, const gfx::Image& b) { return a.surface() == b.surface(); }
}  // namespace

void CustomBackgroundNavigationBar::setCustomBackgroundImage(const gfx::Image& image) {
    setClearBackground(true);
    setBackgroundImageForBarMetrics(image, ui::BarMetrics::Default);
}

gfx::Image CustomBackgroundNavigationBar::customBackgroundImage() const {
    return backgroundImageForBarMetrics(ui::BarMetrics::Default);
}

void CustomBackgroundNavigationBar::setClearBackground(bool clear) {
    clear_ = clear;
    setNeedsDisplay();
}

std::shared_ptr<ui::ImageView> CustomBackgroundNavigationBar::fadeView(int tag) const {
    for (const auto& v : subviews())
        if (v->tag() == tag)
            if (auto iv = std::dynamic_pointer_cast<ui::ImageView>(v)) return iv;
    return nullptr;
}

void CustomBackgroundNavigationBar::setFadeToImageTextAdjust(const gfx::Image& image, bool /*textAdjust*/) {
    gfx::Image current = customBackgroundImage();
    if (sameImage(image, current)) return;
    fadeTo_ = image;

    auto outgoing = fadeView(kFadeOutgoingTag);
    auto incoming = fadeView(kFadeIncomingTag);
    if (!outgoing || !incoming) {
        outgoing = std::make_shared<ui::ImageView>(bounds());
        outgoing->setTag(kFadeOutgoingTag);
        insertSubviewAtIndex(outgoing, 0);
        incoming = std::make_shared<ui::ImageView>(bounds());
        incoming->setTag(kFadeIncomingTag);
        insertSubviewAtIndex(incoming, 0);
    }
    outgoing->setFrame(bounds());
    incoming->setFrame(bounds());
    outgoing->setImage(current);
    outgoing->setAlpha(1);
    incoming->setImage(image);
    incoming->setAlpha(0);
    // While the two views fade, the bar itself shows nothing behind them.
    setBackgroundImageForBarMetrics(gfx::Image::named("blank"), ui::BarMetrics::Default);

    std::weak_ptr<CustomBackgroundNavigationBar> weak =
        std::static_pointer_cast<CustomBackgroundNavigationBar>(shared_from_this());
    std::weak_ptr<ui::ImageView> weakOut = outgoing, weakIn = incoming;
    ui::View::animateWithDurationAnimationsCompletion(
        kFadeDuration,
        [&] {
            incoming->setAlpha(1);
            outgoing->setAlpha(0);
        },
        [weak, weakOut, weakIn, image](bool finished) {
            auto bar = weak.lock();
            if (!bar || !finished) return;
            bar->setBackgroundImageForBarMetrics(image, ui::BarMetrics::Default);
            bar->setNeedsDisplay();
            for (const auto& w : {weakOut, weakIn})
                if (auto v = w.lock()) {
                    v->setAlpha(0);
                    v->removeFromSuperview();
                }
        });
}

void CustomBackgroundNavigationBar::insertSubviewAtIndex(const std::shared_ptr<ui::View>& view, std::size_t index) {
    ui::View::insertSubviewAtIndex(view, index);
    for (int tag : {kFadeOutgoingTag, kFadeIncomingTag})
        if (auto v = fadeView(tag)) sendSubviewToBack(v.get());
}

void CustomBackgroundNavigationBar::drawRect(gfx::Context& context, const ui::Rect& rect) {
    if (clear_ && !customBackgroundImage()) return;
    ui::NavigationBar::drawRect(context, rect);
}
