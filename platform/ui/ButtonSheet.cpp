#include "platform/ui/ButtonSheet.h"

#include <algorithm>

#include "platform/ui/Application.h"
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

void ButtonSheet::present(const Rect& frame) {
    if (visible_) return;
    visible_ = true;
    auto self = std::static_pointer_cast<ButtonSheet>(shared_from_this());
    shown().push_back(self);
    previousKey_ = Application::sharedApplication().keyWindow();
    window_ = std::make_shared<Window>();
    window_->setWindowLevel(kWindowLevelAlert);
    window_->setBackgroundColor(gfx::Color::black(0.4));
    setFrame(frame);
    window_->addSubview(self);
    window_->makeKeyAndVisible();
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

void ButtonSheet::resetForTesting() {
    auto sheets = std::move(shown());
    shown().clear();
    for (auto& sheet : sheets) {
        sheet->visible_ = false;
        if (sheet->timer_) core::RunLoop::main().cancelTimer(sheet->timer_);
        sheet->timer_ = 0;
        sheet->removeFromSuperview();
        if (sheet->window_) sheet->window_->setHidden(true);
        sheet->window_.reset();
    }
}

}  // namespace ui
