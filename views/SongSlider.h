#pragma once
// The progress slider of an audio row: a track, its played part and a knob. Only the knob can
// be dragged (a 40 x 40 square around it); the track cannot be tapped to jump. A value change
// is sent when the drag ends, and while dragging when continuousUpdate is on.
#include <memory>

#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"

class SongSlider : public ui::Control {
public:
    static constexpr double kKnobSize = 24;
    // How far around the knob a finger still grabs it.
    static constexpr double kGrabMargin = 8;


    static std::shared_ptr<SongSlider> create(const ui::Rect& frame);

    float value() const { return value_; }
    // Clamped to 0...1; ignored while the knob is dragged.
    void setValue(float value);
    bool continuousUpdate = false;

    const std::shared_ptr<ui::ImageView>& backgroundView() const { return backgroundView_; }
    const std::shared_ptr<ui::ImageView>& backgroundView2() const { return backgroundView2_; }
    const std::shared_ptr<ui::ImageView>& knobView() const { return knobView_; }
    bool isDragging() const { return movingTouch_.lock() != nullptr; }

    void layoutSubviews() override;
    void touchesBegan(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesMoved(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesEnded(const ui::TouchSet& touches, const ui::Event& event) override;
    void touchesCancelled(const ui::TouchSet& touches, const ui::Event& event) override;

private:
    explicit SongSlider(const ui::Rect& frame);
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    void updateKnobPosition();
    // The dragging touch when it is among the touches.
    ui::TouchPtr movingTouchIn(const ui::TouchSet& touches) const;
    void endDrag(const ui::TouchSet& touches);

    std::shared_ptr<ui::ImageView> backgroundView_;
    std::shared_ptr<ui::ImageView> backgroundView2_;
    std::shared_ptr<ui::ImageView> knobView_;
    float value_ = 0;
    std::weak_ptr<ui::Touch> movingTouch_;
    double movingDX_ = 0;
};
