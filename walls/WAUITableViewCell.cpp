#include "walls/WAUITableViewCell.h"

#include "platform/core/Device.h"
#include "platform/ui/Application.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

WAUITableViewCell::WAUITableViewCell(ui::TableViewCellStyle style, std::string reuseIdentifier)
    : ui::TableViewCell(style, std::move(reuseIdentifier)) {}

double WAUITableViewCell::contentWidth() {
    if (core::Device::isTablet()) return 480;
    if (core::isLandscape(ui::Application::sharedApplication().statusBarOrientation()))
        return ui::Screen::mainScreen().bounds().height();
    return 320;
}

void WAUITableViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const ui::Rect content = contentView()->frame();
    contentView()->setFrame({content.x(), content.y(), contentWidth(), content.height()});
}

void WAUITableViewCell::applyShadows(bool on) {
    if (!removeShadows_) return;
    for (const auto& view : contentView()->subviews())
        if (auto label = std::dynamic_pointer_cast<ui::Label>(view)) label->setShadowOffset(on ? ui::Size{0, 0} : ui::Size{0, 1});
}

void WAUITableViewCell::setHighlightedAnimated(bool highlighted, bool animated) {
    ui::TableViewCell::setHighlightedAnimated(highlighted, animated);
    applyShadows(highlighted);
}

void WAUITableViewCell::setSelectedAnimated(bool selected, bool animated) {
    ui::TableViewCell::setSelectedAnimated(selected, animated);
    applyShadows(selected);
}
