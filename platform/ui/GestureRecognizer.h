#pragma once
// Gesture recognisers read the touches of the view they are attached to (and of its
// subviews) before the view does, and move through their states:
//   discrete:   Possible -> Ended (recognised) | Failed
//   continuous: Possible -> Began -> Changed* -> Ended | Cancelled, or Possible -> Failed
// The window feeds them touches and applies cancelsTouchesInView and the delay flags; a
// recogniser that recognises makes the others on the same touches fail unless a delegate lets
// them recognise together. Actions run on every state change but Failed.
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/core/Object.h"
#include "platform/ui/Touch.h"

namespace ui {

class GestureRecognizer;
class View;

class GestureRecognizerDelegate {
public:
    virtual ~GestureRecognizerDelegate() = default;
    virtual bool gestureRecognizerShouldBegin(GestureRecognizer&) { return true; }
    virtual bool gestureRecognizerShouldReceiveTouch(GestureRecognizer&, const Touch&) { return true; }
    virtual bool gestureRecognizerShouldRecognizeSimultaneouslyWithGestureRecognizer(GestureRecognizer&,
                                                                                     GestureRecognizer&) {
        return false;
    }
};

class GestureRecognizer : public core::Object {
public:
    enum class State { Possible, Began, Changed, Ended, Cancelled, Failed };
    static constexpr State Recognized = State::Ended;
    using Action = std::function<void(GestureRecognizer&)>;

    GestureRecognizer() = default;
    explicit GestureRecognizer(Action action) { addTarget(std::move(action)); }

    void addTarget(Action action) { actions_.push_back(std::move(action)); }
    void removeAllTargets() { actions_.clear(); }

    State state() const { return state_; }
    std::shared_ptr<View> view() const { return view_.lock(); }

    bool isEnabled() const { return enabled_; }
    // Switching off a recogniser in the middle of a gesture cancels it.
    void setEnabled(bool enabled);

    bool cancelsTouchesInView() const { return cancelsTouchesInView_; }
    void setCancelsTouchesInView(bool on) { cancelsTouchesInView_ = on; }
    bool delaysTouchesBegan() const { return delaysTouchesBegan_; }
    void setDelaysTouchesBegan(bool on) { delaysTouchesBegan_ = on; }
    bool delaysTouchesEnded() const { return delaysTouchesEnded_; }
    void setDelaysTouchesEnded(bool on) { delaysTouchesEnded_ = on; }

    std::shared_ptr<GestureRecognizerDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<GestureRecognizerDelegate> d) { delegate_ = std::move(d); }

    // This recogniser waits until the other fails and fails when the other recognises.
    void requireGestureRecognizerToFail(const std::shared_ptr<GestureRecognizer>& other);

    // The centroid of the touches (the last one seen after they ended), in the view's
    // coordinates (window coordinates for a null view).
    Point locationInView(const View* view) const;
    std::size_t numberOfTouches() const { return touches_.size(); }
    Point locationOfTouchInView(std::size_t index, const View* view) const;

    // Fed by the window.
    virtual void touchesBegan(const TouchSet&, const Event&) {}
    virtual void touchesMoved(const TouchSet&, const Event&) {}
    virtual void touchesEnded(const TouchSet&, const Event&) {}
    virtual void touchesCancelled(const TouchSet&, const Event&);

    bool isActive() const { return state_ == State::Began || state_ == State::Changed; }
    bool isFinished() const {
        return state_ == State::Ended || state_ == State::Cancelled || state_ == State::Failed;
    }

protected:
    void setState(State s);
    // Called when the recogniser goes back to Possible for the next gesture.
    virtual void reset() {}
    const TouchSet& touches() const { return touches_; }

private:
    friend class View;
    friend class Window;
    void applyState(State s);
    void resetForNextGesture();

    State state_ = State::Possible;
    std::optional<State> pending_;  // recognised while a required failure was still possible
    bool enabled_ = true;
    bool cancelsTouchesInView_ = true;
    bool delaysTouchesBegan_ = false;
    bool delaysTouchesEnded_ = true;
    std::weak_ptr<View> view_;
    std::weak_ptr<GestureRecognizerDelegate> delegate_;
    std::vector<Action> actions_;
    std::vector<std::weak_ptr<GestureRecognizer>> mustFail_;
    std::vector<std::weak_ptr<GestureRecognizer>> dependents_;
    TouchSet touches_;
    Point lastLocation_;  // window coordinates
};

using GestureRecognizerPtr = std::shared_ptr<GestureRecognizer>;

// Movement a finger may make before a tap or a press no longer counts as one.
inline constexpr double kGestureAllowableMovement = 10;

class TapGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    int numberOfTapsRequired = 1;
    int numberOfTouchesRequired = 1;
    // The longest wait for the next tap of a multiple tap.
    static constexpr double kMaximumTapInterval = 0.35;

    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

protected:
    void reset() override;

private:
    void armTimer();
    int taps_ = 0;
    std::size_t maxTouches_ = 0;
    Point start_;
    std::uint64_t timer_ = 0;
};

class LongPressGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    ~LongPressGestureRecognizer() override;
    double minimumPressDuration = 0.5;
    double allowableMovement = kGestureAllowableMovement;
    int numberOfTouchesRequired = 1;

    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

protected:
    void reset() override;

private:
    void cancelTimer();
    Point start_;
    std::uint64_t timer_ = 0;
};

class PanGestureRecognizer : public GestureRecognizer {
public:
    using GestureRecognizer::GestureRecognizer;
    std::size_t minimumNumberOfTouches = 1;
    std::size_t maximumNumberOfTouches = static_cast<std::size_t>(-1);
    // How far the fingers move before the pan begins.
    static constexpr double kHysteresis = 10;

    // Movement since the fingers went down (plus what setTranslation set), in the view's
    // coordinates.
    Point translationInView(const View* view) const;
    void setTranslationInView(Point translation, const View* view);
    // Points per second, from the last two movements.
    Point velocityInView(const View* view) const;

    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

protected:
    void reset() override;

private:
    Point start_;     // window coordinates
    Point adjust_;    // added to the translation
    Point previous_;  // last sample, window coordinates
    double previousTime_ = 0;
    Point velocity_;  // window points per second
};

class SwipeGestureRecognizer : public GestureRecognizer {
public:
    enum Direction : unsigned { Right = 1, Left = 2, Up = 4, Down = 8 };
    using GestureRecognizer::GestureRecognizer;
    unsigned direction = Right;
    int numberOfTouchesRequired = 1;
    static constexpr double kMinimumDistance = 50;
    static constexpr double kMaximumDuration = 0.5;

    void touchesBegan(const TouchSet&, const Event&) override;
    void touchesMoved(const TouchSet&, const Event&) override;
    void touchesEnded(const TouchSet&, const Event&) override;

private:
    Point start_;
    double startTime_ = 0;
};

}  // namespace ui
