#pragma once
// The title bar of one phone tab screen. The phone root shows it as the title view of its own
// navigation bar, where it always fills its superview; it moves only through xPos (the title
// slide between tabs). It draws no background: only its item shows.
#include "shell/CustomBackgroundNavigationBar.h"

class MyUINavigationBar : public CustomBackgroundNavigationBar {
public:
    using CustomBackgroundNavigationBar::CustomBackgroundNavigationBar;

    double xPos() const { return xPos_; }
    void setXPos(double x) { xPos_ = x; }

    // Whatever is asked: (xPos, 0) and the superview's bounds' size (the asked size while the
    // bar has no superview).
    void setFrame(const ui::Rect& frame) override;
    void drawRect(gfx::Context&, const ui::Rect&) override {}

protected:
    void didMoveToSuperview() override;

private:
    double xPos_ = 0;
};
