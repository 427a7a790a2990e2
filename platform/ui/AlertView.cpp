#include "platform/ui/AlertView.h"

#include <algorithm>

#include "platform/gfx/Context.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextRendering.h"

namespace ui {

namespace {
constexpr double kWidth = 284;
constexpr double kButtonHeight = 43;
constexpr double kFieldHeight = 29;
gfx::Font titleFont() { return gfx::Font::boldSystemFont(17); }
gfx::Font messageFont() { return gfx::Font::systemFont(16); }
}  // namespace

AlertView::AlertView(std::string title, std::string message, std::weak_ptr<AlertViewDelegate> delegate,
                     const std::string& cancelButtonTitle, const std::vector<std::string>& otherButtonTitles)
    : message_(std::move(message)), delegate_(std::move(delegate)) {
    setTitle(std::move(title));
    if (!cancelButtonTitle.empty()) setCancelButtonIndex(addButtonWithTitle(cancelButtonTitle));
    for (auto& t : otherButtonTitles) {
        int i = addButtonWithTitle(t);
        if (firstOther_ < 0) firstOther_ = i;
    }
}

void AlertView::setAlertViewStyle(AlertViewStyle s) {
    style_ = s;
    for (auto& f : fields_) f->removeFromSuperview();
    fields_.clear();
    int n = s == AlertViewStyle::Default ? 0 : s == AlertViewStyle::LoginAndPasswordInput ? 2 : 1;
    for (int i = 0; i < n; ++i) {
        auto f = std::make_shared<TextField>(Rect{0, 0, kWidth - 24, kFieldHeight});
        f->setBorderStyle(TextBorderStyle::RoundedRect);
        f->setBackgroundColor(gfx::Color::white());
        bool secure = s == AlertViewStyle::SecureTextInput || (s == AlertViewStyle::LoginAndPasswordInput && i == 1);
        f->setSecureTextEntry(secure);
        fields_.push_back(f);
    }
    setNeedsLayout();
}

std::shared_ptr<TextField> AlertView::textFieldAtIndex(int index) const {
    if (index < 0 || index >= static_cast<int>(fields_.size())) return nullptr;
    return fields_[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<AlertView>> AlertView::visibleAlerts() {
    std::vector<std::shared_ptr<AlertView>> out;
    for (auto& s : visibleSheets())
        if (auto a = std::dynamic_pointer_cast<AlertView>(s)) out.push_back(a);
    return out;
}

Size AlertView::preferredSize() const {
    double h = 16;
    if (!title().empty()) h += text::sizeOfLines(text::linesForWidth(title(), titleFont(), kWidth - 24, 0, LineBreakMode::WordWrap), titleFont()).height + 6;
    if (!message_.empty()) h += text::sizeOfLines(text::linesForWidth(message_, messageFont(), kWidth - 24, 0, LineBreakMode::WordWrap), messageFont()).height + 6;
    h += static_cast<double>(fields_.size()) * (kFieldHeight + 6);
    // Two buttons sit side by side, more one under the other.
    int rows = numberOfButtons() == 2 ? 1 : numberOfButtons();
    return {kWidth, h + rows * (kButtonHeight + 6) + 10};
}

void AlertView::show() {
    if (isVisible()) return;
    if (auto d = delegate()) d->willPresentAlertView(*this);
    present();
    if (!fields_.empty()) fields_.front()->becomeFirstResponder();
    if (auto d = delegate()) d->didPresentAlertView(*this);
}

Rect AlertView::frameOnScreen() const {
    Size s = preferredSize();
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation();
    return {screen.midX() - s.width / 2, screen.midY() - s.height / 2, s.width, s.height};
}

bool AlertView::cancel() {
    if (cancelButtonIndex() >= 0) return clickButtonAtIndex(cancelButtonIndex());
    return numberOfButtons() == 1 && clickButtonAtIndex(0);
}

void AlertView::layoutSubviews() {
    Size s = preferredSize();
    double y = s.height - 10 - (numberOfButtons() == 2 ? 1 : numberOfButtons()) * (kButtonHeight + 6) -
               static_cast<double>(fields_.size()) * (kFieldHeight + 6);
    for (auto& f : fields_) {
        f->setFrame({12, y, kWidth - 24, kFieldHeight});
        if (f->superview().get() != this) addSubview(f);
        y += kFieldHeight + 6;
    }
}

void AlertView::drawRect(gfx::Context& ctx, const Rect&) {
    const Rect rect = bounds();
    // Opaque: the rows beneath must not show through the message.
    ctx.setFillColor(gfx::Color::rgb255(16, 36, 90));
    ctx.beginPath();
    ctx.addRoundedRect(rect.inset(1, 1), 10);
    ctx.fillPath();
    ctx.setStrokeColor(gfx::Color::white(0.8));
    ctx.setLineWidth(2);
    ctx.beginPath();
    ctx.addRoundedRect(rect.inset(1, 1), 10);
    ctx.strokePath();
    double y = 16;
    for (auto [textRef, font] : {std::pair{&title(), titleFont()}, std::pair{&message(), messageFont()}}) {
        if (textRef->empty()) continue;
        auto lines = text::linesForWidth(*textRef, font, kWidth - 24, 0, LineBreakMode::WordWrap);
        double h = text::sizeOfLines(lines, font).height;
        text::drawLines(ctx, lines, font, gfx::Color::white(), TextAlignment::Center, {12, y, kWidth - 24, h});
        y += h + 6;
    }
    int n = numberOfButtons();
    for (int i = 0; i < n; ++i) {
        Rect r = buttonRectAtIndex(i);
        ctx.setFillColor(i == cancelButtonIndex() ? gfx::Color::white(0.15) : gfx::Color::white(0.28));
        ctx.beginPath();
        ctx.addRoundedRect(r, 6);
        ctx.fillPath();
        text::drawLines(ctx, {buttonTitleAtIndex(i)}, titleFont(), gfx::Color::white(), TextAlignment::Center, r);
    }
}

Rect AlertView::buttonRectAtIndex(int index) const {
    double y = 16;
    for (auto [textRef, font] : {std::pair{&title(), titleFont()}, std::pair{&message(), messageFont()}}) {
        if (textRef->empty()) continue;
        auto lines = text::linesForWidth(*textRef, font, kWidth - 24, 0, LineBreakMode::WordWrap);
        y += text::sizeOfLines(lines, font).height + 6;
    }
    y += static_cast<double>(fields_.size()) * (kFieldHeight + 6);
    int n = numberOfButtons();
    if (index < 0 || index >= n) return {};
    double i = index;
    return n == 2 ? Rect{12 + i * (kWidth - 24) / 2 + (index ? 3 : 0), y, (kWidth - 24) / 2 - 3, kButtonHeight}
                  : Rect{12, y + i * (kButtonHeight + 6), kWidth - 24, kButtonHeight};
}

void AlertView::didClickButton(int index) {
    if (auto d = delegate()) d->alertViewClickedButtonAtIndex(*this, index);
}

void AlertView::willDismiss(int index) {
    for (auto& f : fields_) f->resignFirstResponder();
    if (auto d = delegate()) d->alertViewWillDismissWithButtonIndex(*this, index);
}

void AlertView::didDismiss(int index) {
    if (auto d = delegate()) d->alertViewDidDismissWithButtonIndex(*this, index);
}

}  // namespace ui
