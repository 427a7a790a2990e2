#include "audio/UISliderDragging.h"

#include <algorithm>
#include <cmath>

#include "platform/core/NotificationCenter.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Touch.h"

namespace {

constexpr double kHighlightFade = 0.2;
constexpr const char* kSpeedsKey = "scrubbingSpeeds";
constexpr const char* kPositionsKey = "scrubbingSpeedChangePositions";

std::optional<std::vector<float>> floatList(const core::Unarchiver& coder, const char* key) {
    auto json = coder.decodeJson(key);
    if (!json || !json->is_array()) return std::nullopt;
    std::vector<float> out;
    for (const auto& v : *json) {
        if (!v.is_number()) return std::nullopt;
        out.push_back(v.get<float>());
    }
    return out;
}

}  // namespace

UISliderDragging::UISliderDragging(const ui::Rect& frame)
    : ui::Slider(frame),
      scrubbingSpeeds_(defaultScrubbingSpeeds()),
      scrubbingSpeedChangePositions_(defaultScrubbingSpeedChangePositions()) {
    scrubbingSpeed_ = firstSpeed();
}

std::shared_ptr<UISliderDragging> UISliderDragging::initWithCoder(const ui::Rect& frame, const core::Unarchiver& coder) {
    auto slider = std::make_shared<UISliderDragging>(frame);
    auto speeds = floatList(coder, kSpeedsKey);
    auto positions = floatList(coder, kPositionsKey);
    if (speeds && positions) slider->setScrubbingSpeedsAndChangePositions(std::move(*speeds), std::move(*positions));
    slider->setClipsToBounds(false);
    auto button = ui::Button::buttonWithType(ui::ButtonType::Custom);
    button->setFrame(ui::Rect{-12, -12, 44, 44});
    button->setBackgroundImageForState(gfx::Image::named("knob"), ui::ControlStateNormal);
    button->setAlpha(0);
    button->setBackgroundColor(std::nullopt);
    button->setUserInteractionEnabled(false);
    slider->highLightButton_ = std::move(button);
    return slider;
}

void UISliderDragging::encodeWithArchiver(core::Archiver& archiver) const {
    archiver.encodeJson(kSpeedsKey, nlohmann::json(scrubbingSpeeds()));
    archiver.encodeJson(kPositionsKey, nlohmann::json(scrubbingSpeedChangePositions()));
}

std::vector<float> UISliderDragging::defaultScrubbingSpeeds() { return {1.0f, 0.5f, 0.25f, 0.1f}; }
std::vector<float> UISliderDragging::defaultScrubbingSpeedChangePositions() { return {0.0f, 50.0f, 100.0f, 150.0f}; }

std::optional<std::size_t> UISliderDragging::indexOfLowerScrubbingSpeedForOffset(const std::vector<float>& positions,
                                                                                   float offset) {
    for (std::size_t i = 0; i < positions.size(); ++i)
        if (offset < positions[i]) return i;
    return std::nullopt;
}

std::vector<float> UISliderDragging::scrubbingSpeeds() const {
    std::lock_guard lock(mutex_);
    return scrubbingSpeeds_;
}

std::vector<float> UISliderDragging::scrubbingSpeedChangePositions() const {
    std::lock_guard lock(mutex_);
    return scrubbingSpeedChangePositions_;
}

bool UISliderDragging::setScrubbingSpeedsAndChangePositions(std::vector<float> speeds, std::vector<float> positions) {
    // Bands that do not pair up, or go backwards, would pick a speed from outside the list.
    if (speeds.empty() || speeds.size() != positions.size() || !std::is_sorted(positions.begin(), positions.end()))
        return false;
    {
        std::lock_guard lock(mutex_);
        scrubbingSpeeds_ = std::move(speeds);
        scrubbingSpeedChangePositions_ = std::move(positions);
    }
    scrubbingSpeed_ = firstSpeed();
    return true;
}

ui::Point UISliderDragging::beganTrackingLocation() const {
    std::lock_guard lock(mutex_);
    return beganTrackingLocation_;
}

float UISliderDragging::firstSpeed() const {
    std::lock_guard lock(mutex_);
    return scrubbingSpeeds_.front();
}

void UISliderDragging::placeHighlight() {
    // Kept over the thumb when the owner has put it into the slider: the thumb is drawn, not
    // a view of its own, so the highlight follows the value here.
    if (!highLightButton_ || highLightButton_->superview().get() != this) return;
    const ui::Rect thumb = thumbRectForBoundsTrackRectValue(bounds(), trackRectForBounds(bounds()), value());
    highLightButton_->setFrame({thumb.midX() - 22, thumb.midY() - 22, 44, 44});
}

void UISliderDragging::layoutSubviews() {
    ui::Slider::layoutSubviews();
    placeHighlight();
}

void UISliderDragging::fadeHighlight(double alpha) {
    placeHighlight();
    if (!highLightButton_) return;
    auto button = highLightButton_;
    ui::View::animateWithDurationAnimations(kHighlightFade, [&] { button->setAlpha(alpha); });
}

void UISliderDragging::touchesBegan(const ui::TouchSet& touches, const ui::Event& event) {
    isDragging_ = true;
    ui::Slider::touchesBegan(touches, event);
}

void UISliderDragging::touchesMoved(const ui::TouchSet& touches, const ui::Event& event) {
    isDragging_ = true;
    ui::Slider::touchesMoved(touches, event);
}

void UISliderDragging::touchesEnded(const ui::TouchSet& touches, const ui::Event& event) {
    isDragging_ = false;
    ui::Slider::touchesEnded(touches, event);
}

void UISliderDragging::touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) {
    isDragging_ = false;
    ui::Slider::touchesCancelled(touches, event);
}

bool UISliderDragging::beginTrackingWithTouch(const ui::Touch& touch, const ui::Event& event) {
    bool accepted = ui::Slider::beginTrackingWithTouch(touch, event);
    if (!accepted) return false;
    ui::Rect thumb = thumbRectForBoundsTrackRectValue(bounds(), trackRectForBounds(bounds()), value());
    fadeHighlight(1);
    {
        std::lock_guard lock(mutex_);
        beganTrackingLocation_ = ui::Point{thumb.midX(), thumb.midY()};
    }
    realPositionValue_ = static_cast<float>(value());
    core::NotificationCenter::defaultCenter().post(kSongSliderThumbPressed);
    return accepted;
}

bool UISliderDragging::continueTrackingWithTouch(const ui::Touch& touch, const ui::Event&) {
    if (!isTracking()) return false;
    ui::Point p = touch.previousLocationInView(this);
    ui::Point c = touch.locationInView(this);
    ui::Point b = beganTrackingLocation();
    float d = static_cast<float>(std::fabs(c.y - b.y));
    {
        std::lock_guard lock(mutex_);
        std::size_t i = indexOfLowerScrubbingSpeedForOffset(scrubbingSpeedChangePositions_, d)
                            .value_or(scrubbingSpeeds_.size());
        scrubbingSpeed_ = scrubbingSpeeds_[i == 0 ? 0 : i - 1];
    }
    double w = trackRectForBounds(bounds()).width();
    double r = maximumValue() - minimumValue();
    double dx = c.x - p.x;
    double step = w > 0 ? dx / w * r : 0;
    realPositionValue_ += static_cast<float>(step);
    bool towardsLine = (b.y < c.y && c.y < p.y) || (p.y < c.y && c.y < b.y);
    double k = towardsLine ? (realPositionValue_ - value()) / (d + 1) : 0;
    setValue(value() + step * scrubbingSpeed_.load() + k);
    placeHighlight();
    if (isContinuous()) sendActionsForControlEvents(ui::ControlEventValueChanged);
    return isTracking();
}

void UISliderDragging::endTrackingWithTouch(const ui::Touch&, const ui::Event&) {
    if (!isTracking()) return;
    fadeHighlight(0);
    scrubbingSpeed_ = firstSpeed();
    sendActionsForControlEvents(ui::ControlEventValueChanged);
    core::NotificationCenter::defaultCenter().post(kSongSliderThumbReleased);
}
