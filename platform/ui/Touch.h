#pragma once
// One finger on the screen and the event that carries touches to views and recognisers.
// Touches are made by the window from synthetic input (tests, the demo), never by views.
#include <memory>
#include <vector>

#include "platform/ui/Types.h"

namespace ui {

class View;
class Window;

enum class TouchPhase { Began, Moved, Stationary, Ended, Cancelled };

class Touch {
public:
    TouchPhase phase() const { return phase_; }
    double timestamp() const { return timestamp_; }
    int tapCount() const { return tapCount_; }
    // The view the touch began in (kept for the whole touch), and its window.
    std::shared_ptr<View> view() const { return view_.lock(); }
    std::shared_ptr<Window> window() const { return window_.lock(); }

    // In the view's own coordinates; a null view gives window coordinates.
    Point locationInView(const View* view) const;
    Point previousLocationInView(const View* view) const;
    Point windowLocation() const { return location_; }

private:
    friend class Window;
    TouchPhase phase_ = TouchPhase::Began;
    double timestamp_ = 0;
    int tapCount_ = 1;
    Point location_;
    Point previous_;
    std::weak_ptr<View> view_;
    std::weak_ptr<Window> window_;
};

using TouchPtr = std::shared_ptr<Touch>;
using TouchSet = std::vector<TouchPtr>;

struct Event {
    double timestamp = 0;
    // Every touch still on the screen in this window, plus the ones that changed.
    TouchSet allTouches;
};

}  // namespace ui
