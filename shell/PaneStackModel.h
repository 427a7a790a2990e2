#pragma once
// The geometry of the tablet's stacked panes without any view: where each pane lies, which
// panes play the four roles (the left and right pane in view and their neighbours), the drag
// in progress, and the border markers. PanestackViewController owns one, feeds it the pan
// gesture and structural changes, and copies the result onto the pane views; tests drive it
// with synthetic pan streams.
//
// Coordinates are those of the panes' view, W wide and H high. Every pane lies at y 4 and is
// H - 4 high; only x changes. An absent role reads as a pane at x 0 of width 0, so rules that
// compare against it behave as they did when the roles were plain view references.
#include <optional>
#include <string>
#include <vector>

class PaneStackModel {
public:
    static constexpr double kCollapsed = -224;  // a collapsed pane leaves the menu's icons visible
    static constexpr double kPaneTop = 4;
    static constexpr double kSnapDuration = 0.2;
    static constexpr double kDefaultDuration = 0.2;
    static constexpr double kBounceDuration = 0.2;
    static constexpr double kCloseAllMargin = 200;  // pull the first pane this close to its width
    static constexpr double kArrangeDelay = 0.4;

    enum class PanState { Began, Changed, Ended, Cancelled };
    enum class Direction { None, Left, Right };

    struct Pane {
        double x = 0;
        double w = 480;
        bool hidden = false;
        double right() const { return x + w; }
    };

    // How the panes reach the positions the model now holds.
    struct Move {
        double duration = kDefaultDuration;
        std::string identifier;  // the snap's name, empty for none
        bool bounceBack = false; // call bounceBack with identifier when the animation stops
    };

    // A short elastic nudge of one pane that leaves its position as it is.
    struct Bounce {
        int pane = -1;
        std::string key;
        double distance = 0;  // positive to the right
    };

    struct PanResult {
        std::optional<Move> move;
        int closedPanes = 0;  // the close-all rule removed this many panes from the end
    };

    struct BounceResult {
        bool played = false;  // the running animations of the four roles were stopped first
        std::vector<Bounce> bounces;
        bool arrangeLater = false;  // call arrangeVerticalBar again after kArrangeDelay
    };

    PaneStackModel(double width, double height) : width_(width), height_(height) {}

    double width() const { return width_; }
    double height() const { return height_; }
    const std::vector<Pane>& panes() const { return panes_; }
    std::size_t count() const { return panes_.size(); }
    int left() const { return left_; }
    int right() const { return right_; }
    int left2() const { return left2_; }
    int right2() const { return right2_; }
    bool marker1Hidden() const { return marker1Hidden_; }
    bool marker2Hidden() const { return marker2Hidden_; }
    Direction dragDirection() const { return direction_; }
    double lastTouchPoint() const { return lastTouch_; }
    double viewXPosition() const { return viewXPosition_; }

    // --- Structure
    // A new stack: every pane goes, the markers hide, the next pane starts at x 0.
    void startStack();
    // Removes the panes right of index (they are thrown away by a push from that pane).
    void removeAfter(std::size_t index);
    // Removes one pane from anywhere (a screen taken out to be opened again); roles that
    // pointed past the end follow the stack's new length without moving anything.
    void removeAt(std::size_t index);
    // Adds a pane of width w at the end, at the right edge of the invoking controller's view
    // (invokerRight, when there is an invoker) or at 0 as the first pane; answers its x.
    double place(double w, std::optional<double> invokerRight);
    // place, then relayout.
    std::optional<Move> append(double w, std::optional<double> invokerRight);
    // Removes the last pane; with panes left, re-lays them out.
    std::optional<Move> popLast();
    // The roles and positions for the number of panes (after an add or a pop).
    std::optional<Move> relayout();

    // --- Dragging
    // One call of the pan gesture: translation and location are horizontal, in the panes'
    // view. Ended snaps; a cancelled gesture leaves everything where it is.
    PanResult pan(PanState state, double translation, double location);
    // The end of a snap animation (identifier as given in Move, finished false when stopped).
    BounceResult bounceBack(const std::string& identifier, bool finished);
    void arrangeVerticalBar();

    // --- Rotation: the panes' view is now width x height.
    void rotate(double width, double height);
    // After a rotation: the panes in the roles show again.
    void showRoles();
    // The panes' view changed size without a rotation (its first frame): nothing moves.
    void setSize(double width, double height) {
        width_ = width;
        height_ = height;
    }

private:
    double x(int i) const { return i >= 0 ? panes_[static_cast<std::size_t>(i)].x : 0; }
    double w(int i) const { return i >= 0 ? panes_[static_cast<std::size_t>(i)].w : 0; }
    double rightEdge(int i) const { return x(i) + w(i); }
    void setX(int i, double v) {
        if (i >= 0) panes_[static_cast<std::size_t>(i)].x = v;
    }
    void setHidden(int i, bool hidden) {
        if (i >= 0 && static_cast<std::size_t>(i) < panes_.size()) panes_[static_cast<std::size_t>(i)].hidden = hidden;
    }
    int last() const { return static_cast<int>(panes_.size()) - 1; }
    void relayoutRolesOnly();
    void restartSegment(double t);
    void moveLeft(double t);
    void moveRight(double t);
    PanResult snap();
    int closeAll();

    double width_;
    double height_;
    std::vector<Pane> panes_;
    int left_ = -1, right_ = -1, left2_ = -1, right2_ = -1;
    double beganLeft_ = 0, beganRight_ = 0, displacement_ = 0;
    double lastTouch_ = -1;
    Direction direction_ = Direction::None;
    double viewXPosition_ = 0;
    bool marker1Hidden_ = true, marker2Hidden_ = true;
};
