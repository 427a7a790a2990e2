#include "views/UISegmentedControlMy.h"

#include <cmath>

#include "platform/core/Device.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Application.h"

namespace {

const char* artworkName(int segment, int count, bool pressed, bool landscape) {
    // [position][pressed][landscape]
    static constexpr const char* kNames[3][2][2] = {
        {{"NavigationBarButtonLeft", "NavigationBarButtonLeft_Landscape"},
         {"NavigationBarButtonLeft_Pressed", "NavigationBarButtonLeft_Pressed_Landscape"}},
        {{"NavigationBarButtonMiddle", "NavigationBarButtonMiddle_Landscape"},
         {"NavigationBarButtonMiddle_Pressed", "NavigationBarButtonMiddle_Pressed_Landscape"}},
        {{"NavigationBarButtonRight", "NavigationBarButtonRight_Landscape"},
         {"NavigationBarButtonRight_Pressed", "NavigationBarButtonRight_Pressed_Landscape"}},
    };
    int position = segment == 0 ? 0 : (segment == count - 1 ? 2 : 1);
    return kNames[position][pressed ? 1 : 0][landscape ? 1 : 0];
}

gfx::Image artwork(int segment, int count, bool pressed, bool landscape) {
    static constexpr double kLeftCap = 8;
    return gfx::Image::named(artworkName(segment, count, pressed, landscape))
        .stretchable(kLeftCap, landscape ? 10 : 13);
}

}  // namespace

std::shared_ptr<UISegmentedControlMy> UISegmentedControlMy::create(const ui::Rect& frame) {
    auto control = std::make_shared<UISegmentedControlMy>(frame);
    control->init();
    return control;
}

void UISegmentedControlMy::init() {
    setBackgroundColor(gfx::Color::clear());
    setSegmentCount(2);
    setSelectedSegmentIndex(0);
}

UISegmentedControlMy::~UISegmentedControlMy() {
    // A button kept alive elsewhere must not call back into this control once it is gone.
    for (auto& button : segments_) button->removeAllActions();
}

void UISegmentedControlMy::setSegmentCount(int n) {
    segmentCount_ = n;
    for (auto& button : segments_) {
        button->removeAllActions();
        button->removeFromSuperview();
    }
    segments_.clear();
    for (int i = 0; i < n; ++i) {
        auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
        button->setTag(i);
        button->titleLabel().setFont(gfx::Font("HelveticaNeue-Bold", 12));
        button->addTargetActionForControlEvents(
            [this](ui::Control& sender, ui::ControlEvents) { selectSegment(static_cast<ui::Button&>(sender)); },
            ui::ControlEventTouchDown);
        segments_.push_back(button);
        addSubview(button);
    }
    updateButtons();
}

void UISegmentedControlMy::selectSegment(ui::Button& button) { setSelectedSegmentIndex(button.tag()); }

void UISegmentedControlMy::setSelectedSegmentIndex(int index) {
    selectedSegmentIndex_ = index;
    sendActionsForControlEvents(ui::ControlEventValueChanged);
    updateButtons();
}

void UISegmentedControlMy::setSelectedSegmentIndexNoAction(int index) {
    selectedSegmentIndex_ = index;
    updateButtons();
}

ui::Button* UISegmentedControlMy::segmentAt(int index) const {
    if (index < 0 || index >= segmentCount_ || index >= static_cast<int>(segments_.size())) return nullptr;
    return segments_[static_cast<std::size_t>(index)].get();
}

void UISegmentedControlMy::setTitleForIndex(const std::string& title, int index) {
    if (auto* button = segmentAt(index)) button->setTitleForState(title, ui::ControlStateNormal);
}

void UISegmentedControlMy::setImageForIndex(const gfx::Image& image, int index) {
    if (auto* button = segmentAt(index)) button->setImageForState(image, ui::ControlStateNormal);
}

void UISegmentedControlMy::layoutSubviews() {
    ui::Control::layoutSubviews();
    updateButtons();
}

void UISegmentedControlMy::updateButtons() {
    int count = static_cast<int>(segments_.size());
    if (segmentCount_ < 1 || count < 1) return;
    double w = std::ceil(bounds().width() / segmentCount_);
    double h = bounds().height();
    bool landscape = core::isLandscape(ui::Application::sharedApplication().statusBarOrientation());
    for (int c = 0; c < count; ++c) {
        auto& button = *segments_[static_cast<std::size_t>(c)];
        button.setBackgroundImageForState(artwork(c, count, c == selectedSegmentIndex_, landscape),
                                          ui::ControlStateNormal);
        button.setBackgroundImageForState(artwork(c, count, true, landscape), ui::ControlStateHighlighted);
        // Landscape artwork has a border on both sides; overlapping by a point keeps one line
        // between neighbours.
        double x = landscape ? w * c - c : w * c;
        button.setFrame({x, 0, w, h});
    }
}
