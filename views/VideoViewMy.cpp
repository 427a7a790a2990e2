#include "views/VideoViewMy.h"

#include <cstdio>

#include "views/AttachmentEngine.h"

VideoViewMy::VideoViewMy(const ui::Rect& frame) : ui::Control(frame) {}

void VideoViewMy::setUp() {
    setUserInteractionEnabled(true);
    thumbImage_ = std::make_shared<ImageViewMy>(ui::Rect{0, 0, kWidth, kHeight});
    addSubview(thumbImage_->placeholderView());
    addSubview(thumbImage_);

    playButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playButton_->setFrame({0, 0, kWidth, kHeight});
    playButton_->setImageForState(gfx::Image::named("button_play"), ui::ControlStateNormal);
    addSubview(playButton_);

    timeLabel_ = std::make_shared<ui::Label>();
    timeLabel_->setUserInteractionEnabled(true);
    timeLabel_->setTextColor(gfx::Color::white());
    timeLabel_->setBackgroundColor(gfx::Color{0.2, 0.2, 0.2, 0.2});
    timeLabel_->setFont(gfx::Font::boldSystemFont(12));
    addSubview(timeLabel_);
}

std::shared_ptr<VideoViewMy> VideoViewMy::create(const ui::Rect& frame) {
    std::shared_ptr<VideoViewMy> view(new VideoViewMy(frame));
    view->setUp();
    std::weak_ptr<VideoViewMy> weak = view;
    view->playButton_->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->playButtonPressed();
        },
        ui::ControlEventTouchUpInside);
    return view;
}

std::string VideoViewMy::durationText(std::int64_t s) {
    char text[48];
    if (s > -3600 && s < 3600) {
        std::snprintf(text, sizeof text, "%d:%02d", static_cast<int>(s / 60), static_cast<int>(s % 60));
    } else {
        std::snprintf(text, sizeof text, "%lld:%02d:%02d", static_cast<long long>(s / 3600),
                      static_cast<int>((s % 3600) / 60), static_cast<int>(s % 60));
    }
    return text;
}

void VideoViewMy::setDuration(const TamorValue& seconds) {
    timeLabel_->setText(durationText(seconds.toInt64()));
    ui::Size size = timeLabel_->sizeThatFits({0, 0});
    timeLabel_->setFrame({kWidth - size.width, kHeight - size.height, size.width, size.height});
}

void VideoViewMy::playButtonPressed() {
    auto engine = AttachmentEngine::shared();
    if (!engine || !v_) return;
    engine->setShowFromView(self<ui::View>());
    engine->showVideoAccessKey(v_->owner_id.toString() + "_" + v_->vid.toString(), v_->access_key);
}
