#pragma once
// A video attachment: its preview with a play button, and the duration in the bottom right
// corner. A tap on the button opens the video through the messaging engine.
#include <memory>

#include "SDK/model/TamorVideo.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "views/ImageViewMy.h"

class VideoViewMy : public ui::Control {
public:
    static constexpr double kWidth = 100;
    static constexpr double kHeight = 80;

    static std::shared_ptr<VideoViewMy> create(const ui::Rect& frame);

    // "m:ss" under an hour, else "h:mm:ss".
    static std::string durationText(std::int64_t seconds);

    const std::shared_ptr<ImageViewMy>& thumbImage() const { return thumbImage_; }
    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<TamorVideo>& v() const { return v_; }
    void setV(std::shared_ptr<TamorVideo> video) { v_ = std::move(video); }

    // The label shows the duration, sized to its text, in the bottom right corner.
    void setDuration(const TamorValue& seconds);
    void playButtonPressed();


private:
    explicit VideoViewMy(const ui::Rect& frame);
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    std::shared_ptr<ImageViewMy> thumbImage_;
    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<TamorVideo> v_;
};
