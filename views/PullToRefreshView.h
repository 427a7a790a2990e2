#pragma once
// The header above a list that the member pulls to reload it: an arrow and "Pull down", the
// arrow turned and "Release" once pulled far enough, a spinner and "Loading" while the list
// reloads, and under the state text how long ago the list was last updated.
//
// A list screen puts the header above its content (placeAboveContentOf) and hands it its
// scroll view's dragging callbacks; the header answers when a reload should start and is told
// when it ended. Main thread only.
#include <memory>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"

class PullToRefreshView : public ui::View {
public:
    enum Type { TypeUp = 0, TypeDown = 1 };
    enum Status { StatusPull = 1, StatusRelease = 2, StatusLoading = 3, StatusLoadingToo = 4 };

    // How far the list stays pulled open while it reloads, and how long it takes to open and
    // close.
    static constexpr double kLoadingInset = 60;
    static constexpr double kInsetAnimationDuration = 0.2;
    static constexpr double kArrowTurnDuration = 0.18;

    // TypeDown: a header above a list pulled down; TypeUp: one pulled the other way (lists
    // shown upside down). Other types keep the plain look.
    static std::shared_ptr<PullToRefreshView> initWithType(int type);

    int currentType() const { return currentType_; }
    int currentStatus() const { return currentStatus_; }
    // 1 pull, 2 release, 3 or 4 loading; setting the current status again changes nothing.
    void setStatus(int status);
    double updateTime() const { return updateTime_; }
    // Seconds since 1970; 0 or less hides the time line.
    void setUpdateTime(double t);
    void setImageFlippedAnimated(bool flipped, bool animated);

    // --- Driven by the list's scroll view.
    // Lays the header just above the list's content, as wide as the list.
    void placeAboveContentOf(ui::ScrollView& list);
    void scrollViewWillBeginDragging(double lastUpdateTime);
    void scrollViewDidScroll(ui::ScrollView& list);
    // True when the list was let go far enough: the header shows loading, the list stays open
    // by kLoadingInset, and the caller starts its reload.
    bool scrollViewDidEndDragging(ui::ScrollView& list);
    // The reload ended: the list closes, then the header shows pull and the new update time.
    void reloadDidEnd(ui::ScrollView& list, double newUpdateTime);

    std::shared_ptr<ui::ImageView> arrowImage;
    std::shared_ptr<ui::Label> messageLabel;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::ActivityIndicator> activityIndicator;
    std::shared_ptr<ui::View> view;

private:
    void loadContent();
    void placeMessageLabel();
    bool isLoading() const { return currentStatus_ == StatusLoading || currentStatus_ == StatusLoadingToo; }
    double threshold() const { return bounds().height(); }

    int currentType_ = TypeDown;
    int currentStatus_ = 0;
    double updateTime_ = 0;
};
