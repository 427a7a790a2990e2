#pragma once
// The pull-up refresh indicator under the last comment: which of its states it shows (1 pull,
// 2 release, 3 and 4 loading) and the time of the last update it reports. It stands in for the
// shared pull-to-refresh header until that view joins the build, with the same calls.
#include "platform/ui/View.h"

class CommentsPullView : public ui::View {
public:
    enum Status { Pull = 1, Release = 2, Loading = 3, Finishing = 4 };
    static constexpr double kHeight = 60;

    CommentsPullView() : ui::View(ui::Rect{0, 0, 320, kHeight}) {}

    int currentStatus() const { return status_; }
    // A status equal to the current one is ignored.
    void setStatus(int status) {
        if (status == status_) return;
        status_ = status;
        setNeedsDisplay();
    }
    // Seconds since 1970; 0 or less shows no time.
    double updateTime() const { return updateTime_; }
    void setUpdateTime(double time) { updateTime_ = time; }

private:
    int status_ = Pull;
    double updateTime_ = 0;
};
