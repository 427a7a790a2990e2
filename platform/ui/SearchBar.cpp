#include "platform/ui/SearchBar.h"

#include "platform/gfx/Context.h"

namespace ui {

// Turns the field's questions into the bar's.
class SearchBar::FieldDelegate : public TextFieldDelegate {
public:
    explicit FieldDelegate(SearchBar* bar) : bar_(bar) {}
    bool textFieldShouldBeginEditing(TextField&) override {
        bool ok = true;
        bar_->tell([&](SearchBarDelegate& d) { ok = ok && d.searchBarShouldBeginEditing(*bar_); });
        return ok;
    }
    bool textFieldShouldReturn(TextField&) override {
        bar_->clickSearchButton();
        return false;
    }

private:
    SearchBar* bar_;  // the bar owns this object
};

template <class F>
void SearchBar::tell(F f) {
    if (auto l = listener_.lock()) f(*l);
    if (auto d = delegate_.lock()) f(*d);
}

SearchBar::SearchBar(const Rect& frame) : View(frame) {
    setAutoresizingMask(AutoresizingFlexibleWidth);
    field_ = std::make_shared<TextField>(Rect{8, 8, frame.width() - 16, 28});
    field_->setBorderStyle(TextBorderStyle::RoundedRect);
    field_->setBackgroundColor(gfx::Color::white());
    field_->setPlaceholder("Search");
    fieldDelegate_ = std::make_shared<FieldDelegate>(this);
    field_->setDelegate(fieldDelegate_);
    field_->addTargetActionForControlEvents(
        [this](Control&, ControlEvents e) {
            switch (e) {
            case ControlEventEditingDidBegin: tell([&](SearchBarDelegate& d) { d.searchBarTextDidBeginEditing(*this); }); break;
            case ControlEventEditingDidEnd: tell([&](SearchBarDelegate& d) { d.searchBarTextDidEndEditing(*this); }); break;
            case ControlEventEditingChanged: {
                std::string t = text();
                tell([&](SearchBarDelegate& d) { d.searchBarTextDidChange(*this, t); });
                break;
            }
            default: break;
            }
        },
        ControlEventEditingDidBegin | ControlEventEditingDidEnd | ControlEventEditingChanged);
    cancel_ = std::make_shared<Button>();
    cancel_->setTitleForState("Cancel", ControlStateNormal);
    cancel_->setTitleColorForState(gfx::Color::white(), ControlStateNormal);
    cancel_->titleLabel().setFont(gfx::Font::boldSystemFont(12));
    cancel_->setBackgroundColor(gfx::Color::black(0.25));
    cancel_->setCornerRadius(5);
    cancel_->addTargetActionForControlEvents([this](Control&, ControlEvents) { clickCancelButton(); },
                                             ControlEventTouchUpInside);
}

void SearchBar::setShowsCancelButtonAnimated(bool on, bool) {
    showsCancel_ = on;
    setNeedsLayout();
}

void SearchBar::clickSearchButton() {
    tell([&](SearchBarDelegate& d) { d.searchBarSearchButtonClicked(*this); });
}

void SearchBar::clickCancelButton() {
    tell([&](SearchBarDelegate& d) { d.searchBarCancelButtonClicked(*this); });
}

void SearchBar::layoutSubviews() {
    Rect b = bounds();
    double cancelWidth = showsCancel_ ? 60 : 0;
    field_->setFrame({8, (b.height() - 28) / 2, std::max(0.0, b.width() - 16 - cancelWidth), 28});
    if (field_->superview().get() != this) addSubview(field_);
    if (showsCancel_) {
        cancel_->setFrame({b.width() - cancelWidth, (b.height() - 30) / 2, cancelWidth - 6, 30});
        if (cancel_->superview().get() != this) addSubview(cancel_);
    } else {
        cancel_->removeFromSuperview();
    }
}

void SearchBar::drawRect(gfx::Context& ctx, const Rect& rect) {
    ctx.setFillColor(gfx::Color::rgb255(176, 188, 205));
    ctx.fillRect(rect);
    ctx.setFillColor(gfx::Color::black(0.2));
    ctx.fillRect({rect.x(), rect.maxY() - 1, rect.width(), 1});
}

}  // namespace ui
