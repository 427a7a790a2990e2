#include "views/AttachTile.h"

#include "views/ResourceImage.h"

namespace attach_tile {

namespace {

constexpr gfx::Color kDelete = gfx::Color::rgb255(214, 64, 52);

void onTap(ui::Button& button, Action action) {
    button.addTargetActionForControlEvents(
        [action = std::move(action)](ui::Control& c, ui::ControlEvents) { action(static_cast<ui::Button&>(c)); },
        ui::ControlEventTouchUpInside);
}

}  // namespace

std::shared_ptr<ui::Label> label(const ui::Rect& frame, const gfx::Font& font, int lines, bool centred) {
    auto label = std::make_shared<ui::Label>(frame);
    label->setFont(font);
    label->setTextColor(gfx::Color::white());
    label->setBackgroundColor(gfx::Color::clear());
    label->setNumberOfLines(lines);
    if (centred) {
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setAdjustsFontSizeToFitWidth(true);
    }
    label->setLineBreakMode(ui::LineBreakMode::TailTruncation);
    label->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    return label;
}

std::shared_ptr<ui::Button> removeButton(int index, Action action) {
    auto remove = std::make_shared<ui::Button>();
    remove->setFrame({65, 0, 25, 25});
    gfx::Image cross = resource_image::named("Delete_attach");
    if (!cross.isNull()) {
        remove->setBackgroundImageForState(cross, ui::ControlStateNormal);
    } else {
        remove->setBackgroundColor(kDelete);
        remove->setCornerRadius(12.5);
        remove->setTitleForState("x", ui::ControlStateNormal);
    }
    remove->setTag(index);
    onTap(*remove, std::move(action));
    return remove;
}

std::shared_ptr<ui::View> addTile(const gfx::Color& plus, Action action) {
    auto tile = std::make_shared<ui::View>(ui::Rect{0, 0, 90, 90});
    tile->setBackgroundColor(gfx::Color::clear());
    auto add = std::make_shared<ui::Button>();
    add->setFrame({4, 4, 81, 81});
    gfx::Image normal = resource_image::named("NewPost_AddAttach");
    if (!normal.isNull()) {
        add->setBackgroundImageForState(normal, ui::ControlStateNormal);
        add->setBackgroundImageForState(resource_image::named("NewPost_AddAttach_Pressed"), ui::ControlStateHighlighted);
    } else {
        add->setBackgroundColor(gfx::Color::white(0.5));
        add->setCornerRadius(10);
        add->setTitleForState("+", ui::ControlStateNormal);
        add->setTitleColorForState(plus, ui::ControlStateNormal);
        add->titleLabel().setFont(gfx::Font("Helvetica-Bold", 36));
    }
    add->setTag(kAddTag);
    onTap(*add, std::move(action));
    tile->addSubview(add);
    return tile;
}

}  // namespace attach_tile
