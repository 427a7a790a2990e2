#pragma once
// A horizontal slider: the value follows the finger along the track, from the thumb's centre
// at the left end (minimum) to the right end (maximum). Continuous sliders send ValueChanged
// while dragged, others once at the end. Subclasses refine the tracking hooks.
#include <map>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {

class Slider : public Control {
public:
    using Control::Control;

    double value() const { return value_; }
    void setValue(double value) { setValueAnimated(value, false); }
    void setValueAnimated(double value, bool animated);
    double minimumValue() const { return min_; }
    void setMinimumValue(double v);
    double maximumValue() const { return max_; }
    void setMaximumValue(double v);
    bool isContinuous() const { return continuous_; }
    void setContinuous(bool on) { continuous_ = on; }

    void setThumbImageForState(const gfx::Image& image, unsigned state) { thumbs_[state] = image; setNeedsDisplay(); }
    void setMinimumTrackImageForState(const gfx::Image& image, unsigned state) { minTracks_[state] = image; setNeedsDisplay(); }
    void setMaximumTrackImageForState(const gfx::Image& image, unsigned state) { maxTracks_[state] = image; setNeedsDisplay(); }
    gfx::Image currentThumbImage() const;

    Rect trackRectForBounds(const Rect& bounds) const;
    Rect thumbRectForBoundsTrackRectValue(const Rect& bounds, const Rect& track, double value) const;
    // The value a finger at this x (in the slider's coordinates) means.
    double valueForX(double x) const;

    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    bool beginTrackingWithTouch(const Touch& touch, const Event& event) override;
    bool continueTrackingWithTouch(const Touch& touch, const Event& event) override;
    void endTrackingWithTouch(const Touch& touch, const Event& event) override;

private:
    Size thumbSize() const;
    gfx::Image imageFor(const std::map<unsigned, gfx::Image>& table) const;

    double value_ = 0;
    double min_ = 0;
    double max_ = 1;
    bool continuous_ = true;
    double grabOffset_ = 0;  // finger x minus thumb centre when the drag began
    std::map<unsigned, gfx::Image> thumbs_;
    std::map<unsigned, gfx::Image> minTracks_;
    std::map<unsigned, gfx::Image> maxTracks_;
};

}  // namespace ui
