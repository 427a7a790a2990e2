#pragma once
// The base of controls: enabled, selected and highlighted states, actions registered for
// control events, and touch tracking that turns touches into those events. A finger counts as
// inside while it is within the bounds.
#include <functional>
#include <vector>

#include "platform/ui/View.h"

namespace ui {

enum ControlState : unsigned {
    ControlStateNormal = 0,
    ControlStateHighlighted = 1 << 0,
    ControlStateDisabled = 1 << 1,
    ControlStateSelected = 1 << 2,
};

enum ControlEvents : unsigned {
    ControlEventTouchDown = 1 << 0,
    ControlEventTouchDownRepeat = 1 << 1,
    ControlEventTouchDragInside = 1 << 2,
    ControlEventTouchDragOutside = 1 << 3,
    ControlEventTouchDragEnter = 1 << 4,
    ControlEventTouchDragExit = 1 << 5,
    ControlEventTouchUpInside = 1 << 6,
    ControlEventTouchUpOutside = 1 << 7,
    ControlEventTouchCancel = 1 << 8,
    ControlEventValueChanged = 1 << 12,
    ControlEventEditingDidBegin = 1 << 16,
    ControlEventEditingChanged = 1 << 17,
    ControlEventEditingDidEnd = 1 << 18,
    ControlEventEditingDidEndOnExit = 1 << 19,
    ControlEventAllTouchEvents = 0x0FFF,
};

class Control : public View {
public:
    using View::View;
    // The action gets the control and the one event being sent.
    using Action = std::function<void(Control&, ControlEvents)>;
    using ActionId = std::uint64_t;

    bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled);
    bool isSelected() const { return selected_; }
    virtual void setSelected(bool selected);
    bool isHighlighted() const { return highlighted_; }
    virtual void setHighlighted(bool highlighted);
    unsigned state() const;
    bool isTracking() const { return tracking_; }
    bool isTouchInside() const { return touchInside_; }

    ActionId addTargetActionForControlEvents(Action action, unsigned events);
    void removeAction(ActionId id);
    void removeAllActions() { actions_.clear(); }
    // Calls every action registered for any of the events, event by event in bit order.
    void sendActionsForControlEvents(unsigned events);

    void touchesBegan(const TouchSet& touches, const Event& event) override;
    void touchesMoved(const TouchSet& touches, const Event& event) override;
    void touchesEnded(const TouchSet& touches, const Event& event) override;
    void touchesCancelled(const TouchSet& touches, const Event& event) override;

protected:
    // Tracking hooks: begin answers whether to track this touch at all; continue whether to
    // keep tracking it.
    virtual bool beginTrackingWithTouch(const Touch& touch, const Event& event);
    virtual bool continueTrackingWithTouch(const Touch& touch, const Event& event);
    virtual void endTrackingWithTouch(const Touch& touch, const Event& event);
    virtual void cancelTracking(const Event& event);
    // Changes of state: controls that look different per state refresh here.
    virtual void stateDidChange() { setNeedsDisplay(); }

private:
    struct Entry {
        ActionId id;
        unsigned events;
        Action action;
    };
    bool enabled_ = true;
    bool selected_ = false;
    bool highlighted_ = false;
    bool tracking_ = false;
    bool touchInside_ = false;
    std::vector<Entry> actions_;
    ActionId nextId_ = 1;
};

}  // namespace ui
