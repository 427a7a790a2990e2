#include "views/HeaderButton.h"

#include "platform/gfx/Color.h"
#include "views/ResourceImage.h"
#include "views/UIButtonCustom.h"

namespace header_button {
namespace {

// Without its picture a button still reads as one.
constexpr gfx::Color kPlainButton = gfx::Color::rgb255(86, 130, 188);

}  // namespace

bool landscapePhone(core::Orientation o) { return !core::Device::isTablet() && core::isLandscape(o); }

void layout(ui::Button& button, Kind kind, core::Orientation o) {
    const bool small = landscapePhone(o);
    std::string image = kind == Kind::Back ? "Header_Back" : kind == Kind::Done ? "Header_Button_Done" : "Header_Button";
    if (small) image += "_Landscape";
    const double capX = kind == Kind::Back ? 15 : small ? 6 : 8;
    const double capY = kind == Kind::Back ? 10 : small ? 12 : 15;
    gfx::Image background = resource_image::named(image);
    if (!background.isNull()) {
        button.setBackgroundImageForState(background.stretchable(capX, capY), ui::ControlStateNormal);
    } else {
        button.setBackgroundColor(kPlainButton);
        button.setCornerRadius(5);
    }
    ui::Rect frame = button.frame();
    frame.size.height = small ? 24 : 30;
    button.setFrame(frame);
}

std::shared_ptr<ui::Button> make(const std::string& title, Kind kind, std::function<void()> action) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setTitleForState(title, ui::ControlStateNormal);
    b->setTitleColorForState(gfx::Color::white(), ui::ControlStateNormal);
    b->setFrame({0, 0, 60, 30});
    b->setExclusiveTouch(true);
    b->addTargetActionForControlEvents([action = std::move(action)](ui::Control&, ui::ControlEvents) { action(); },
                                       ui::ControlEventTouchUpInside);
    layout(*b, kind, core::Device::orientation());
    updateSizeForTitle(*b, kind == Kind::Back);
    return b;
}

}  // namespace header_button
