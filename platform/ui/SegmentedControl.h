#pragma once
// A row of segments, each a title or an image, of equal width unless set. Lifting the finger
// on an enabled segment selects it and sends ValueChanged when the selection changed (always,
// for a momentary control, which then shows no selection). Setting the index in code sends
// nothing.
#include <string>
#include <vector>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"

namespace ui {

class SegmentedControl : public Control {
public:
    static constexpr int kNoSegment = -1;
    SegmentedControl() = default;
    explicit SegmentedControl(const std::vector<std::string>& titles);

    std::size_t numberOfSegments() const { return segments_.size(); }
    void insertSegmentWithTitleAtIndexAnimated(const std::string& title, std::size_t index, bool animated);
    void insertSegmentWithImageAtIndexAnimated(const gfx::Image& image, std::size_t index, bool animated);
    void removeSegmentAtIndexAnimated(std::size_t index, bool animated);
    void removeAllSegments();
    void setTitleForSegmentAtIndex(const std::string& title, std::size_t index);
    std::string titleForSegmentAtIndex(std::size_t index) const;
    void setImageForSegmentAtIndex(const gfx::Image& image, std::size_t index);
    gfx::Image imageForSegmentAtIndex(std::size_t index) const;
    // 0: share the width left by segments of set widths.
    void setWidthForSegmentAtIndex(double width, std::size_t index);
    void setEnabledForSegmentAtIndex(bool enabled, std::size_t index);
    bool isEnabledForSegmentAtIndex(std::size_t index) const;

    int selectedSegmentIndex() const { return selected_; }
    void setSelectedSegmentIndex(int index);
    bool isMomentary() const { return momentary_; }
    void setMomentary(bool on) { momentary_ = on; }
    void setTintColor(const gfx::Color& c) { tint_ = c; setNeedsDisplay(); }

    Rect rectForSegmentAtIndex(std::size_t index) const;
    int segmentIndexAtPoint(Point p) const;

    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    void endTrackingWithTouch(const Touch& touch, const Event& event) override;

private:
    struct Segment {
        std::string title;
        gfx::Image image;
        double width = 0;
        bool enabled = true;
    };
    std::vector<Segment> segments_;
    int selected_ = kNoSegment;
    bool momentary_ = false;
    gfx::Color tint_ = gfx::Color::rgb255(0, 127, 234);
};

}  // namespace ui
