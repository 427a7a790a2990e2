#include "shell/PaneStackModel.h"

#include <algorithm>

namespace {
constexpr double C = PaneStackModel::kCollapsed;
}

// --- Structure

void PaneStackModel::startStack() {
    viewXPosition_ = 0;
    panes_.clear();
    marker1Hidden_ = marker2Hidden_ = true;
    left_ = right_ = left2_ = right2_ = -1;
}

void PaneStackModel::removeAfter(std::size_t index) {
    if (index + 1 < panes_.size()) panes_.resize(index + 1);
    relayoutRolesOnly();
}

void PaneStackModel::removeAt(std::size_t index) {
    if (index >= panes_.size()) return;
    panes_.erase(panes_.begin() + static_cast<std::ptrdiff_t>(index));
    relayoutRolesOnly();
}

void PaneStackModel::relayoutRolesOnly() {
    const int n = static_cast<int>(panes_.size());
    auto valid = [n](int i) { return i >= 0 && i < n; };
    if (!valid(left_) || !valid(right_) || !valid(left2_) || !valid(right2_) ||
        (left_ >= 0 && right_ >= 0 && right_ != left_ + 1)) {
        left_ = n >= 2 ? n - 2 : n - 1;
        right_ = n >= 2 ? n - 1 : -1;
        left2_ = n >= 3 ? n - 3 : -1;
        right2_ = -1;
    }
}

double PaneStackModel::place(double paneWidth, std::optional<double> invokerRight) {
    if (panes_.empty()) marker1Hidden_ = marker2Hidden_ = true;
    if (invokerRight) viewXPosition_ = *invokerRight;
    if (panes_.empty()) viewXPosition_ = 0;
    panes_.push_back(Pane{viewXPosition_, paneWidth, false});
    return viewXPosition_;
}

std::optional<PaneStackModel::Move> PaneStackModel::append(double paneWidth, std::optional<double> invokerRight) {
    place(paneWidth, invokerRight);
    return relayout();
}

std::optional<PaneStackModel::Move> PaneStackModel::popLast() {
    if (panes_.empty()) return std::nullopt;
    panes_.pop_back();
    if (panes_.empty()) {
        left_ = right_ = left2_ = right2_ = -1;
        return std::nullopt;
    }
    return relayout();
}

std::optional<PaneStackModel::Move> PaneStackModel::relayout() {
    const int n = static_cast<int>(panes_.size());
    right2_ = -1;
    if (n == 0) {
        left_ = right_ = left2_ = -1;
        return std::nullopt;
    }
    if (n == 1) {
        left_ = 0;
        left2_ = right_ = -1;
        return std::nullopt;
    }
    right_ = n - 1;
    left_ = n - 2;
    left2_ = -1;
    Move move;
    if (n >= 3) {
        left2_ = n - 3;
        setHidden(left2_, false);
        setX(left2_, C);
        move.bounceBack = true;  // with no name: only the markers are arranged afterwards
        if (n > 3) setHidden(n - 4, true);
    }
    setX(left_, C);
    setX(right_, width_ - w(right_));
    return move;
}

// --- Dragging

void PaneStackModel::restartSegment(double t) {
    beganRight_ = x(right_);
    beganLeft_ = x(left_);
    displacement_ = direction_ == Direction::Left ? -t : t;
}

PaneStackModel::PanResult PaneStackModel::pan(PanState state, double translation, double location) {
    const double t = translation / 2;  // the panes move half as far as the finger
    if (state == PanState::Began) {
        displacement_ = 0;
        beganRight_ = x(right_);
        beganLeft_ = x(left_);
        if (left2_ > 0) setHidden(left2_ - 1, false);
        arrangeVerticalBar();
    }
    if (lastTouch_ != -1 && lastTouch_ != location) {
        if (location < lastTouch_)
            moveLeft(t);
        else
            moveRight(t);
    }
    lastTouch_ = location;
    PanResult result;
    if (state == PanState::Ended) {
        result = snap();
        lastTouch_ = -1;
        direction_ = Direction::None;
    }
    return result;
}

void PaneStackModel::moveLeft(double t) {
    if (direction_ == Direction::Right) {
        direction_ = Direction::Left;
        restartSegment(t);
    }
    direction_ = Direction::Left;
    if (left_ < 0) return;
    if (right_ < 0) {
        setX(left_, beganLeft_ + t + displacement_);
        arrangeVerticalBar();
        return;
    }
    if (x(left_) <= C && right_ != last()) {
        // The right pane becomes the left one and the next pane comes into view.
        left2_ = left_;
        left_ = right_;
        right_ = right_ + 1;
        setHidden(right_, false);
        right2_ = right_ < last() ? right_ + 1 : -1;
        restartSegment(t);
        if (left2_ > 1) setHidden(left2_ - 2, true);
    }
    if (x(left_) == C && rightEdge(right_) > width_) {
        setX(right_, std::max(beganRight_ + t + displacement_, width_ - w(right_)));
    } else if (right_ == last() && x(right_) <= width_ - w(right_)) {
        setX(right_, std::max(beganRight_ + t + displacement_, C));
    } else {
        setX(left_, std::max(beganLeft_ + t + displacement_, C));
        setX(right_, rightEdge(left_));
        if (x(left_) == C) restartSegment(t);
    }
    arrangeVerticalBar();
}

void PaneStackModel::moveRight(double t) {
    if (left_ < 0) return;
    if (direction_ == Direction::Left) {
        direction_ = Direction::Right;
        restartSegment(t);
    }
    direction_ = Direction::Right;
    if (right_ >= 0 && x(right_) >= width_ && left_ != 0) {
        // The left pane becomes the right one and the collapsed pane under it comes back.
        setHidden(right2_, true);
        right2_ = right_;
        right_ = left_;
        left_ = left_ - 1;
        left2_ = left_ > 0 ? left_ - 1 : -1;
        setHidden(left2_, false);
        restartSegment(t);
        arrangeVerticalBar();
    }
    if (right_ >= 0 && x(right_) < rightEdge(left_) && x(left_) == C) {
        setX(right_, std::min(beganRight_ + t - displacement_, rightEdge(left_)));
    } else if (left_ != 0) {
        if (right_ >= 0) {
            setX(right_, std::min(beganRight_ + t - displacement_, width_));
            setX(left_, std::max(x(right_) - w(left_), C));
            if (x(right_) >= width_) restartSegment(t);
        }
    } else if (right_ >= 0) {
        setX(right_, beganRight_ + t - displacement_);
        setX(left_, std::max(x(right_) - w(left_), C));
    } else {
        setX(left_, beganLeft_ + t - displacement_);
    }
    arrangeVerticalBar();
}

int PaneStackModel::closeAll() {
    if (panes_.empty() || panes_[0].x + kCloseAllMargin < panes_[0].w) return 0;
    const int closed = last();
    left2_ = right_ = right2_ = -1;
    for (int i = last(); i >= 1; --i) viewXPosition_ = width_ - w(i);
    panes_.resize(1);
    marker1Hidden_ = marker2Hidden_ = true;
    return closed;
}

PaneStackModel::PanResult PaneStackModel::snap() {
    PanResult result;
    auto named = [](const char* id) { return Move{kSnapDuration, id, true}; };
    const Move plain{kSnapDuration, "", false};
    if (left_ < 0) return result;
    const bool first = left_ == 0;
    const double l = x(left_);
    if (direction_ == Direction::Left) {
        if (right_ < 0) {
            setX(left_, 0);
            result.move = plain;
        } else if (first && l != C && l != 0) {
            if (l < 0) {
                setX(left_, C);
                setX(right_, w(left_) + C);
            } else {
                setX(left_, 0);
                setX(right_, w(left_));
            }
            result.move = plain;
        } else if (l == C && rightEdge(right_) > width_) {
            setX(right_, width_ - w(right_));
            result.move = plain;
        } else if (l == C && rightEdge(right_) < width_) {
            setX(right_, width_ - w(right_));
            result.move = named("RIGHT-WITH-RIGHT");
        } else if (l <= C) {
            // already at rest
        } else if (rightEdge(left_) > width_ && l < width_ - w(left_) / 2) {
            setX(left_, width_ - w(left_));
            setX(right_, width_);
            result.move = named("LEFT-WITH-LEFT");
        } else {
            setX(left_, C);
            setX(right_, beganLeft_ + w(left_) <= width_ ? width_ - w(right_) : w(left_) + C);
            setX(right2_, rightEdge(right_));
            result.move = named("LEFT-WITH-RIGHT");
        }
    } else if (direction_ == Direction::Right) {
        if (first && l != C && l != 0 && l < C && right_ >= 0) {
            setX(left_, C);
            setX(right_, w(left_) + C);
            result.move = plain;
        } else if (first && l != C && l != 0) {
            result.closedPanes = closeAll();
            setX(left_, 0);
            if (right_ >= 0) setX(right_, w(left_));
            result.move = plain;
        } else if (x(right_) >= width_) {
            // already at rest
        } else if (x(right_) < rightEdge(left_) && x(right_) < width_ - w(right_) / 2) {
            setX(right_, w(left_) + C);
            result.move = named("RIGHT-WITH-RIGHT");
        } else if (!first) {
            setX(left_, beganRight_ + w(right_) <= width_ ? width_ - w(left_) : (left2_ >= 0 ? w(left2_) + C : C));
            setX(right_, width_);
            result.move = named("RIGHT-WITH-LEFT");
        } else {
            setX(left_, C);
            setX(right_, w(left_) + C);
            result.move = named("RIGHT-WITH-LEFT");
        }
    }
    return result;
}

PaneStackModel::BounceResult PaneStackModel::bounceBack(const std::string& identifier, bool finished) {
    BounceResult result;
    bool movedLeft2 = false;
    if (direction_ == Direction::None && finished) {
        result.played = true;
        auto nudge = [&](int pane, const char* key, double distance) {
            if (pane >= 0) result.bounces.push_back({pane, key, distance});
        };
        if (identifier == "LEFT-WITH-LEFT") {
            if (left2_ >= 0 && x(left2_) == C) {
                nudge(left_, "bounceAnimation", -10);
                setHidden(right_, false);
                nudge(right_, "bounceAnimationRight", -20);
            }
        } else if (identifier == "LEFT-WITH-RIGHT") {
            if (x(left_) == C) {
                nudge(right_, "bounceAnimation", -10);
                setHidden(right2_, false);
                nudge(right2_, "bounceAnimationRight2", -20);
            }
        } else if (identifier == "RIGHT-WITH-RIGHT") {
            nudge(left_, "bounceAnimationLeft", 10);
            nudge(right_, "bounceAnimationRight", 10);
        } else if (identifier == "RIGHT-WITH-LEFT") {
            nudge(left_, "bounceAnimationLeft", 10);
            if (left2_ >= 0) {
                setHidden(left2_, false);
                setHidden(left2_ - 1, false);
                nudge(left2_, "bounceAnimationviewAtLeft2", 10);
                result.arrangeLater = true;
                movedLeft2 = true;
            }
            if (left_ > 0) {
                setHidden(right2_, true);
                right2_ = right_;
                right_ = left_;
                left_ = left_ - 1;
                left2_ = left_ > 0 ? left_ - 1 : -1;
                setHidden(left2_, false);
            }
        }
    }
    arrangeVerticalBar();
    if (movedLeft2 && left2_ == 1) marker2Hidden_ = true;
    return result;
}

void PaneStackModel::arrangeVerticalBar() {
    if (panes_.size() < 3) return;
    marker2Hidden_ = marker1Hidden_ = true;
    if (left_ < 0) return;
    const int c = left_ + (x(left_) == C ? 1 : 0);
    if (c == 2) {
        marker2Hidden_ = false;
    } else if (c >= 3) {
        marker2Hidden_ = marker1Hidden_ = false;
    }
}

// --- Rotation

void PaneStackModel::rotate(double newWidth, double newHeight) {
    width_ = newWidth;
    height_ = newHeight;
    bool passedRight = false;
    for (int i = 0; i <= last(); ++i) {
        if (i == right_) {
            setX(i, x(i) <= rightEdge(left_) ? width_ - w(i) : rightEdge(left_));
            passedRight = true;
        } else if (i == left_ && left2_ < 0) {
            if (right_ >= 0) {
                setX(i, C);
                setX(right_, w(i) + C);
            } else {
                setX(i, 0);
            }
        } else if (i == left_) {
            if (x(i) != C && x(i) != 0) setX(i, rightEdge(i) != width_ ? rightEdge(left2_) : width_ - w(i));
        } else if (passedRight) {
            setX(i, width_);
        }
    }
    for (int i = 0; i <= last(); ++i) setHidden(i, !(i == right_ || i == left_ || i == left2_));
}

void PaneStackModel::showRoles() {
    for (int i : {left_, right_, left2_}) setHidden(i, false);
}
