#include "platform/ui/Button.h"

#include <cmath>

#include "platform/gfx/Context.h"

namespace ui {

Button::Button(ButtonType type)
    : type_(type), titleLabel_(std::make_shared<Label>()), imageView_(std::make_shared<ImageView>()) {
    titleLabel_->setFont(gfx::Font::boldSystemFont(15));
    titleLabel_->setTextAlignment(TextAlignment::Center);
    titleLabel_->setShadowOffset({0, 0});
    imageView_->setContentMode(ContentMode::Center);
    titleColors_[ControlStateNormal] =
        type == ButtonType::RoundedRect ? gfx::Color::rgb255(50, 79, 133) : gfx::Color::white();
    if (type == ButtonType::RoundedRect) titleColors_[ControlStateHighlighted] = gfx::Color::white();
    refresh();
}

std::shared_ptr<Button> Button::buttonWithType(ButtonType type) { return std::make_shared<Button>(type); }

template <class T>
std::optional<T> Button::lookup(const std::map<unsigned, T>& table, unsigned state) {
    if (auto it = table.find(state); it != table.end()) return it->second;
    // Highlighted and selected together fall back to selected, then to normal.
    if ((state & ControlStateSelected) && state != ControlStateSelected)
        if (auto it = table.find(ControlStateSelected); it != table.end()) return it->second;
    if (auto it = table.find(ControlStateNormal); it != table.end()) return it->second;
    return std::nullopt;
}

void Button::setTitleForState(const std::string& title, unsigned state) {
    titles_[state] = title;
    refresh();
}
void Button::setTitleColorForState(const gfx::Color& color, unsigned state) {
    titleColors_[state] = color;
    refresh();
}
void Button::setTitleShadowColorForState(const gfx::Color& color, unsigned state) {
    shadowColors_[state] = color;
    refresh();
}
void Button::setImageForState(const gfx::Image& image, unsigned state) {
    images_[state] = image;
    refresh();
}
void Button::setBackgroundImageForState(const gfx::Image& image, unsigned state) {
    backgrounds_[state] = image;
    refresh();
}

std::optional<std::string> Button::titleForState(unsigned state) const { return lookup(titles_, state); }
std::optional<gfx::Color> Button::titleColorForState(unsigned state) const { return lookup(titleColors_, state); }
gfx::Image Button::imageForState(unsigned state) const { return lookup(images_, state).value_or(gfx::Image()); }
gfx::Image Button::backgroundImageForState(unsigned state) const {
    return lookup(backgrounds_, state).value_or(gfx::Image());
}

gfx::Color Button::currentTitleColor() const { return titleColorForState(state()).value_or(gfx::Color::white()); }

void Button::stateDidChange() { refresh(); }

void Button::refresh() {
    titleLabel_->setText(currentTitle());
    titleLabel_->setTextColor(currentTitleColor());
    titleLabel_->setShadowColor(lookup(shadowColors_, state()));
    imageView_->setImage(currentImage());
    setNeedsLayout();
    setNeedsDisplay();
}

void Button::layoutSubviews() {
    Rect content = bounds().inset(contentInsets_);
    Size imageSize = imageView_->image().size();
    Size titleSize = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    titleSize.width = std::min(titleSize.width, std::max(0.0, content.width() - imageSize.width));
    double total = imageSize.width + titleSize.width;
    double x = content.midX() - total / 2;
    imageView_->setFrame(Rect{x, content.midY() - imageSize.height / 2, imageSize.width, imageSize.height}.inset(imageInsets_));
    titleLabel_->setFrame(Rect{x + imageSize.width, content.midY() - titleSize.height / 2, titleSize.width,
                               titleSize.height}.inset(titleInsets_));
}

Size Button::sizeThatFits(Size) const {
    Size image = imageView_->image().size();
    Size title = titleLabel_->text().empty() ? Size{} : titleLabel_->sizeThatFits({0, 0});
    Size bg = currentBackgroundImage().size();
    double w = image.width + title.width + contentInsets_.left + contentInsets_.right;
    double h = std::max(image.height, title.height) + contentInsets_.top + contentInsets_.bottom;
    return {std::max(w, bg.width), std::max(h, bg.height)};
}

void Button::drawRect(gfx::Context& context, const Rect& rect) {
    layoutIfNeeded();
    if (type_ == ButtonType::RoundedRect) {
        context.setFillColor(isHighlighted() ? gfx::Color::rgb255(5, 140, 245) : gfx::Color::white());
        context.setStrokeColor(gfx::Color::gray(0.6));
        context.beginPath();
        context.addRoundedRect(rect.inset(0.5, 0.5), 8);
        context.fillPath();
        context.beginPath();
        context.addRoundedRect(rect.inset(0.5, 0.5), 8);
        context.strokePath();
    }
    if (auto bg = currentBackgroundImage(); !bg.isNull()) context.drawImage(bg, rect);
    for (View* part : {static_cast<View*>(imageView_.get()), static_cast<View*>(titleLabel_.get())}) {
        context.saveState();
        Rect f = part->frame();
        context.translate(f.x(), f.y());
        part->drawRect(context, part->bounds());
        context.restoreState();
    }
}

}  // namespace ui
