#pragma once
// A bar that fills from the left with the progress, 0 to 1.
#include "platform/gfx/Color.h"
#include "platform/ui/View.h"

namespace ui {

enum class ProgressViewStyle { Default, Bar };

class ProgressView : public View {
public:
    static constexpr double kHeight = 9;
    explicit ProgressView(ProgressViewStyle style = ProgressViewStyle::Default);
    ProgressViewStyle style() const { return style_; }
    double progress() const { return progress_; }
    void setProgress(double p) { setProgressAnimated(p, false); }
    void setProgressAnimated(double p, bool animated);
    void setProgressTintColor(const gfx::Color& c) { tint_ = c; setNeedsDisplay(); }
    void setTrackTintColor(const gfx::Color& c) { track_ = c; setNeedsDisplay(); }

    Size sizeThatFits(Size size) const override { return {size.width, kHeight}; }
    void drawRect(gfx::Context& context, const Rect& rect) override;

private:
    ProgressViewStyle style_;
    double progress_ = 0;
    gfx::Color tint_ = gfx::Color::rgb255(0, 127, 234);
    gfx::Color track_ = gfx::Color::gray(0.85);
};

}  // namespace ui
