#include "platform/ui/Control.h"

namespace ui {

void Control::setEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    stateDidChange();
}

void Control::setSelected(bool selected) {
    if (selected_ == selected) return;
    selected_ = selected;
    stateDidChange();
}

void Control::setHighlighted(bool highlighted) {
    if (highlighted_ == highlighted) return;
    highlighted_ = highlighted;
    stateDidChange();
}

unsigned Control::state() const {
    unsigned s = ControlStateNormal;
    if (highlighted_) s |= ControlStateHighlighted;
    if (!enabled_) s |= ControlStateDisabled;
    if (selected_) s |= ControlStateSelected;
    return s;
}

Control::ActionId Control::addTargetActionForControlEvents(Action action, unsigned events) {
    actions_.push_back({nextId_, events, std::move(action)});
    return nextId_++;
}

void Control::removeAction(ActionId id) {
    std::erase_if(actions_, [id](const Entry& e) { return e.id == id; });
}

void Control::sendActionsForControlEvents(unsigned events) {
    auto keep = shared_from_this();
    for (unsigned bit = 1; bit && bit <= events; bit <<= 1) {
        if (!(events & bit)) continue;
        for (auto& e : std::vector<Entry>(actions_))
            if (e.events & bit) e.action(*this, static_cast<ControlEvents>(bit));
    }
}

void Control::touchesBegan(const TouchSet& touches, const Event& event) {
    if (!enabled_ || tracking_) return;
    const Touch& t = *touches.front();
    touchInside_ = true;
    tracking_ = beginTrackingWithTouch(t, event);
    setHighlighted(true);
    sendActionsForControlEvents(t.tapCount() > 1 ? ControlEventTouchDown | ControlEventTouchDownRepeat
                                                 : ControlEventTouchDown);
}

void Control::touchesMoved(const TouchSet& touches, const Event& event) {
    if (!enabled_) return;
    const Touch& t = *touches.front();
    bool inside = pointInside(t.locationInView(this), &event);
    bool was = touchInside_;
    touchInside_ = inside;
    setHighlighted(inside);
    if (tracking_) tracking_ = continueTrackingWithTouch(t, event);
    unsigned events = inside ? ControlEventTouchDragInside : ControlEventTouchDragOutside;
    if (inside != was) events |= inside ? ControlEventTouchDragEnter : ControlEventTouchDragExit;
    sendActionsForControlEvents(events);
}

void Control::touchesEnded(const TouchSet& touches, const Event& event) {
    if (!enabled_) return;
    const Touch& t = *touches.front();
    bool inside = pointInside(t.locationInView(this), &event);
    touchInside_ = inside;
    if (tracking_) endTrackingWithTouch(t, event);
    tracking_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(inside ? ControlEventTouchUpInside : ControlEventTouchUpOutside);
    touchInside_ = false;
}

void Control::touchesCancelled(const TouchSet&, const Event& event) {
    if (tracking_) cancelTracking(event);
    tracking_ = false;
    touchInside_ = false;
    setHighlighted(false);
    sendActionsForControlEvents(ControlEventTouchCancel);
}

bool Control::beginTrackingWithTouch(const Touch&, const Event&) { return true; }
bool Control::continueTrackingWithTouch(const Touch&, const Event&) { return true; }
void Control::endTrackingWithTouch(const Touch&, const Event&) {}
void Control::cancelTracking(const Event&) {}

}  // namespace ui
