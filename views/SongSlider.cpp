#include "views/SongSlider.h"

#include <algorithm>
#include <cmath>

namespace {
constexpr unsigned kFlexibleWidthAndBottom = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin;
}

SongSlider::SongSlider(const ui::Rect& frame) : ui::Control(frame) {}

void SongSlider::setUp() {
    const double w = bounds().width(), h = bounds().height();
    setBackgroundColor(gfx::Color::clear());
    setAutoresizingMask(kFlexibleWidthAndBottom);

    backgroundView_ = std::make_shared<ui::ImageView>(ui::Rect{6, (h - 6) / 2, w - 12, 5});
    backgroundView_->setImage(gfx::Image::named("AudioSlider2").stretchable(3, 2));
    backgroundView_->setAutoresizingMask(kFlexibleWidthAndBottom);
    backgroundView2_ = std::make_shared<ui::ImageView>(ui::Rect{6, (h - 6) / 2, 0, 5});
    backgroundView2_->setImage(gfx::Image::named("AudioSlider1").stretchable(3, 2));
    knobView_ = std::make_shared<ui::ImageView>(ui::Rect{0, 0, kKnobSize, kKnobSize});
    knobView_->setContentMode(ui::ContentMode::Center);
    knobView_->setImage(gfx::Image::named("AudioSliderKnob"));
    for (auto* v : {&backgroundView_, &backgroundView2_, &knobView_}) {
        (*v)->setBackgroundColor(gfx::Color::clear());
        addSubview(*v);
    }
    updateKnobPosition();
}

std::shared_ptr<SongSlider> SongSlider::create(const ui::Rect& frame) {
    std::shared_ptr<SongSlider> slider(new SongSlider(frame));
    slider->setUp();
    return slider;
}

void SongSlider::setValue(float value) {
    if (isDragging()) return;
    value_ = std::clamp(value, 0.0f, 1.0f);
    updateKnobPosition();
}

void SongSlider::layoutSubviews() {
    ui::Control::layoutSubviews();
    updateKnobPosition();
}

void SongSlider::updateKnobPosition() {
    const double w = bounds().width(), h = bounds().height();
    const double a = (w - kKnobSize) * value_;
    knobView_->setFrame({std::ceil(a), -1, kKnobSize, kKnobSize});
    backgroundView2_->setFrame({6, (h - 6) / 2, a + 6, 5});
}

void SongSlider::touchesBegan(const ui::TouchSet& touches, const ui::Event&) {
    const ui::Rect grab = knobView_->frame().inset(-kGrabMargin, -kGrabMargin);
    for (const auto& touch : touches) {
        ui::Point p = touch->locationInView(this);
        if (grab.contains(p)) {
            movingTouch_ = touch;
            movingDX_ = knobView_->frame().x() - p.x;
            return;
        }
    }
}

ui::TouchPtr SongSlider::movingTouchIn(const ui::TouchSet& touches) const {
    auto moving = movingTouch_.lock();
    if (!moving || std::find(touches.begin(), touches.end(), moving) == touches.end()) return nullptr;
    return moving;
}

void SongSlider::touchesMoved(const ui::TouchSet& touches, const ui::Event&) {
    auto touch = movingTouchIn(touches);
    if (!touch) return;
    const double span = bounds().width() - 12;
    const double x = std::clamp(touch->locationInView(this).x + movingDX_, 0.0, std::max(0.0, span));
    ui::Rect knob = knobView_->frame();
    knobView_->setFrame({std::ceil(x), knob.y(), kKnobSize, kKnobSize});
    ui::Rect played = backgroundView2_->frame();
    backgroundView2_->setFrame({played.x(), played.y(), x + 6, played.height()});
    value_ = span > 0 ? static_cast<float>(x / span) : 0.0f;
    if (continuousUpdate) sendActionsForControlEvents(ui::ControlEventValueChanged);
}

void SongSlider::endDrag(const ui::TouchSet& touches) {
    if (!movingTouchIn(touches)) return;
    movingTouch_.reset();
    sendActionsForControlEvents(ui::ControlEventValueChanged);
}

void SongSlider::touchesEnded(const ui::TouchSet& touches, const ui::Event&) { endDrag(touches); }
void SongSlider::touchesCancelled(const ui::TouchSet& touches, const ui::Event&) { endDrag(touches); }
