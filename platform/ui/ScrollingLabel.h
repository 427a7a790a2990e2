#pragma once
// A one-line label whose text scrolls sideways when it is wider than the label: it rests at
// its start for a moment, moves left at the scroll speed until it has gone by with a gap after
// it, and starts again. Text that fits stands still as in a plain label. Main thread only.
#include <memory>

#include "platform/core/Timer.h"
#include "platform/ui/Label.h"

namespace ui {

class ScrollingLabel : public Label {
public:
    static constexpr double kRest = 1.5;   // seconds at the start of each pass
    static constexpr double kGap = 40;     // points between the end of the text and its next start
    static constexpr double kFrame = 1.0 / 30;

    explicit ScrollingLabel(const Rect& frame = {});
    ~ScrollingLabel() override;

    double scrollSpeed() const { return speed_; }
    void setScrollSpeed(double pointsPerSecond) { speed_ = pointsPerSecond; }
    // While the text does not fit, it fades out over this many points at the edges it runs
    // past: the right always, the left once it has moved. 0 cuts it off sharply.
    double fadeLength() const { return fade_; }
    void setFadeLength(double points);

    // Switches scrolling on, from the start, resting first. The label's clock runs only while
    // its text does not fit: call again after changing the text or the width.
    void restartScrolling();
    void stopScrolling();
    bool isScrolling() const { return on_; }
    // The clock is running (the text is moving or resting between passes).
    bool isMoving() const { return timer_ != nullptr; }
    // How far the text has moved left now.
    double scrollOffset() const { return offset_; }
    // The text is wider than the label.
    bool needsScrolling() const;

    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    void tick();

    double speed_ = 30;
    double fade_ = 0;
    double offset_ = 0;
    double rest_ = 0;
    bool on_ = false;
    std::unique_ptr<core::Timer> timer_;
};

}  // namespace ui
