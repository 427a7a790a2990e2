#include "platform/ui/WheelPaging.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "platform/core/RunLoop.h"
#include "platform/ui/Application.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

// Wheel steps closer together than this are one burst.
constexpr double kBurstGap = 0.25;

struct Burst {
    double last = -1;
    std::weak_ptr<ScrollView> pager;
};

Burst& burst() {
    static Burst b;
    return b;
}

// The innermost paging scroll view under the point, in the front-most window that takes it.
std::shared_ptr<ScrollView> pagerAt(Point p) {
    auto windows = Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const Point local{p.x - (*it)->frame().x(), p.y - (*it)->frame().y()};
        (*it)->layoutIfNeeded();
        auto hit = (*it)->hitTest(local, nullptr);
        if (!hit) continue;
        for (auto v = hit; v; v = v->superview())
            if (auto scroll = std::dynamic_pointer_cast<ScrollView>(v);
                scroll && scroll->isPagingEnabled() && scroll->isScrollEnabled())
                return scroll;
        return nullptr;
    }
    return nullptr;
}

}  // namespace

bool turnPageByWheel(Point at, Point movement) {
    auto& b = burst();
    const double now = core::RunLoop::main().now();
    const bool sameBurst = b.last >= 0 && now - b.last < kBurstGap;
    b.last = now;
    if (sameBurst) return !b.pager.expired();
    b.pager.reset();
    auto pager = pagerAt(at);
    if (!pager) return false;
    const Size page = pager->bounds().size;
    const Size content = pager->contentSize();
    const bool sideways = content.width > page.width && content.height <= page.height;
    const bool upright = content.height > page.height && content.width <= page.width;
    if (!sideways && !upright) return false;
    b.pager = pager;
    // Either wheel axis turns the pager's one axis; a finger moving the content right or down
    // shows the page before.
    const double along = sideways ? (movement.x != 0 ? movement.x : movement.y)
                                  : (movement.y != 0 ? movement.y : movement.x);
    if (along == 0) return true;
    const double size = sideways ? page.width : page.height;
    const double offset = sideways ? pager->contentOffset().x : pager->contentOffset().y;
    const double index = std::round(offset / size) + (along > 0 ? -1 : 1);
    const double target = std::clamp(index * size, 0.0, (sideways ? content.width : content.height) - size);
    Point to = pager->contentOffset();
    (sideways ? to.x : to.y) = target;
    if (to != pager->contentOffset()) pager->setContentOffsetAnimated(to, true);
    return true;
}

}  // namespace ui
