#include "platform/ui/ButtonSheet.h"

#include <algorithm>

#include "platform/ui/Application.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {
// A sheet on screen lives until it is answered, like the platform's, even when its maker lets go.
std::vector<std::shared_ptr<ButtonSheet>>& shown() {
    // Never destroyed: a sheet still shown at exit holds its window and the window holds it.
    static auto* list = new std::vector<std::shared_ptr<ButtonSheet>>;
    return *list;
}
}  // namespace

// The dimmed rest of the screen behind a sheet. It takes the touches that miss the sheet and,
// sized with its window, tells the sheet when the screen turned.
class SheetBackdrop : public View {
public:
    explicit SheetBackdrop(std::weak_ptr<ButtonSheet> sheet) : sheet_(std::move(sheet)) {
        setAutoresizingMask(AutoresizingFlexibleWidth | AutoresizingFlexibleHeight);
    }
    void touchesBegan(const TouchSet&, const Event&) override {}
    void touchesMoved(const TouchSet&, const Event&) override {}
    void touchesEnded(const TouchSet&, const Event&) override {
        if (auto s = sheet_.lock(); s && s->isVisible()) s->backdropTapped();
    }
    void touchesCancelled(const TouchSet&, const Event&) override {}

protected:
    void boundsSizeDidChange(Size) override {
        if (auto s = sheet_.lock()) s->placeOnScreen();
    }

private:
    std::weak_ptr<ButtonSheet> sheet_;
};

ButtonSheet::~ButtonSheet() {
    if (timer_) core::RunLoop::main().cancelTimer(timer_);
}

int ButtonSheet::addButtonWithTitle(const std::string& title) {
    buttons_.push_back(title);
    setNeedsDisplay();
    return static_cast<int>(buttons_.size()) - 1;
}

std::string ButtonSheet::buttonTitleAtIndex(int index) const {
    if (index < 0 || index >= numberOfButtons()) return {};
    return buttons_[static_cast<std::size_t>(index)];
}

std::vector<std::shared_ptr<ButtonSheet>> ButtonSheet::visibleSheets() {
    return shown();
}

bool ButtonSheet::cancelFrontMost() {
    auto& list = shown();
    if (list.empty()) return false;
    auto front = list.back();
    return front->cancel();
}

void ButtonSheet::removeAllForTesting() {
    auto list = std::move(shown());
    shown().clear();
    for (auto& sheet : list) {
        sheet->visible_ = false;
        sheet->removeFromSuperview();
        if (sheet->window_) sheet->window_->setHidden(true);
        sheet->window_.reset();
    }
}

void ButtonSheet::present() {
    if (visible_) return;
    visible_ = true;
    auto self = std::static_pointer_cast<ButtonSheet>(shared_from_this());
    shown().push_back(self);
    previousKey_ = Application::sharedApplication().keyWindow();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(kWindowLevelAlert);
    window_->setBackgroundColor(gfx::Color::black(0.4));
    auto backdrop = std::make_shared<SheetBackdrop>(self);
    backdrop->setFrame(window_->bounds());
    window_->addSubview(backdrop);
    placeOnScreen();
    window_->addSubview(self);
    window_->makeKeyAndVisible();
}

void ButtonSheet::placeOnScreen() {
    if (visible_) setFrame(frameOnScreen());
}

bool ButtonSheet::cancel() { return cancelIndex_ >= 0 && clickButtonAtIndex(cancelIndex_); }

void ButtonSheet::touchesEnded(const TouchSet& touches, const Event&) {
    if (touches.empty()) return;
    Point p = (*touches.begin())->locationInView(this);
    for (int i = 0; i < numberOfButtons(); ++i) {
        if (buttonRectAtIndex(i).contains(p)) {
            clickButtonAtIndex(i);
            return;
        }
    }
}

bool ButtonSheet::clickButtonAtIndex(int index) {
    if (!visible_ || index < 0 || index >= numberOfButtons()) return false;
    auto keep = shared_from_this();
    didClickButton(index);
    dismissWithClickedButtonIndexAnimated(index, true);
    return true;
}

void ButtonSheet::dismissWithClickedButtonIndexAnimated(int index, bool animated) {
    if (!visible_) return;
    visible_ = false;
    auto self = std::static_pointer_cast<ButtonSheet>(shared_from_this());
    std::erase(shown(), self);
    willDismiss(index);
    auto finish = [self, index] {
        self->timer_ = 0;
        self->removeFromSuperview();
        if (self->window_) self->window_->setHidden(true);
        self->window_.reset();
        if (auto key = self->previousKey_.lock(); key && !key->isHidden()) key->makeKeyWindow();
        self->didDismiss(index);
    };
    if (!animated) return finish();
    timer_ = core::RunLoop::main().addTimer(kDismissDuration, 0, finish);
}

}  // namespace ui
