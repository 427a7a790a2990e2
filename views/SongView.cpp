#include "views/SongView.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Strings.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/TextRendering.h"
#include "views/AttachmentAudioPlayer.h"
#include "views/AttachmentScreens.h"
#include "views/RowLabel.h"

namespace {

constexpr unsigned kSongFlexibleWidthAndBottom = ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin;
constexpr unsigned kFlexibleLeftAndBottom = ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleBottomMargin;

std::shared_ptr<ui::Label> rowLabel(const ui::Rect& frame, const gfx::Font& font, const gfx::Color& color) {
    auto label = row_label::makeLabel(frame, font, color);
    label->setUserInteractionEnabled(true);
    return label;
}

double playerProgress(const std::shared_ptr<AttachmentAudioPlayer>& player) { return player ? player->progress() : 0; }

}  // namespace

SongView::SongView(const ui::Rect& frame) : ui::Control(frame) {}

void SongView::setUp() {
    const double w = bounds().width();
    setAutoresizingMask(ui::AutoresizingFlexibleWidth);

    playButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    playButton_->setFrame({0, 0, 43, 43});
    addSubview(playButton_);

    authorLabel_ = rowLabel({53, 5, w - 102, 16}, gfx::Font::boldSystemFont(15), gfx::Color::black());
    authorLabel_->setAutoresizingMask(kSongFlexibleWidthAndBottom);
    addSubview(authorLabel_);

    titleLabel_ = rowLabel({53, 23, w - 82, 16}, gfx::Font::systemFont(14), gfx::Color::black());
    titleLabel_->setContentMode(ui::ContentMode::TopLeft);
    titleLabel_->setAutoresizingMask(kSongFlexibleWidthAndBottom);
    addSubview(titleLabel_);

    titleLabel2_ = rowLabel({53, 5, w - 82, 16}, gfx::Font::systemFont(14), gfx::Color::black());
    titleLabel2_->setContentMode(ui::ContentMode::TopLeft);
    addSubview(titleLabel2_);

    timeLabel_ = rowLabel({w - 49, 5, 40, 16}, gfx::Font::systemFont(15), kTimeColor);
    timeLabel_->setTextAlignment(ui::TextAlignment::Right);
    timeLabel_->setAutoresizingMask(kFlexibleLeftAndBottom);
    addSubview(timeLabel_);

    songSlider_ = SongSlider::create({47, 21, w - 52, 24});
    songSlider_->setAutoresizingMask(kSongFlexibleWidthAndBottom);
    addSubview(songSlider_);

    addButton_ = ui::Button::buttonWithType(ui::ButtonType::Custom);
    addButton_->setFrame({w - 31, 17, 31, 31});
    addButton_->setImageForState(gfx::Image::named("plus"), ui::ControlStateNormal);
    addButton_->setAutoresizingMask(kFlexibleLeftAndBottom);
    addSubview(addButton_);

    updatePlayButtonImage();
    applyLook(false, false);
}

std::shared_ptr<SongView> SongView::create(const ui::Rect& frame) {
    std::shared_ptr<SongView> view(new SongView(frame));
    view->setUp();
    std::weak_ptr<SongView> weak = view;
    auto on = [weak](void (SongView::*method)()) {
        return [weak, method](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) ((*self).*method)();
        };
    };
    view->playButton_->addTargetActionForControlEvents(on(&SongView::playButtonPressed), ui::ControlEventTouchUpInside);
    view->addButton_->addTargetActionForControlEvents(on(&SongView::addButtonPressed), ui::ControlEventTouchUpInside);
    view->songSlider_->addTargetActionForControlEvents(on(&SongView::sliderValueChanged), ui::ControlEventValueChanged);
    view->observePlayer();
    return view;
}

SongView::~SongView() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void SongView::observePlayer() {
    auto& center = core::NotificationCenter::defaultCenter();
    std::weak_ptr<SongView> weak = self<SongView>();
    center.addObserver(this, AttachmentAudioPlayer::kDidStartPlaying, [weak](const core::Notification& n) {
        if (auto self = weak.lock()) self->setPlayingAnimated(self->matches(n.objectAs<TamorAudio>().get()), true);
    });
    center.addObserver(this, AttachmentAudioPlayer::kDidStopPlaying, [weak](const core::Notification& n) {
        auto self = weak.lock();
        if (!self || !self->matches(n.objectAs<TamorAudio>().get())) return;
        // A finished track starts over the next time it is played.
        if (auto player = AttachmentAudioPlayer::shared(); player && player->progress() > 0.99) player->setProgress(0);
        self->setPlayingAnimated(false, true);
    });
    center.addObserver(this, AttachmentAudioPlayer::kProgressDidChange, [weak](const core::Notification& n) {
        auto self = weak.lock();
        if (!self) return;
        const bool match = self->matches(n.objectAs<TamorAudio>().get());
        const double progress = playerProgress(AttachmentAudioPlayer::shared());
        if (match) self->songSlider_->setValue(static_cast<float>(progress));
        self->applyLook((match || self->playing_) && progress != 0, true);
    });
}

bool SongView::sameTrack(const TamorAudio* a, const TamorAudio* b) {
    return a && b && a->aid.toInt64() == b->aid.toInt64() && a->owner_id.toInt64() == b->owner_id.toInt64();
}

bool SongView::matchesPlayer() const {
    auto player = AttachmentAudioPlayer::shared();
    return player && matches(player->playingAudio().get());
}

void SongView::setOwnerAudio(std::shared_ptr<TamorAudio> audio) {
    ownerAudio_ = std::move(audio);
    const double w = bounds().width();
    const std::string title = ownerAudio_ ? ownerAudio_->title.toString() : std::string();
    authorLabel_->setText(ownerAudio_ ? ownerAudio_->artist.toString() : std::string());
    titleLabel_->setText(title);
    titleLabel2_->setText("- " + title);

    const bool own = ownerAudio_ && ownerAudio_->owner_id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
    addButton_->setHidden(own);
    songSlider_->setFrame({47, 21, w - (own ? 52 : 72), 24});
    // The title ends before the add button where there is one, so the "+" never covers it.
    ui::Rect t = titleLabel_->frame();
    titleLabel_->setFrame({t.x(), t.y(), own ? w - 82 : w - 31 - 4 - t.x(), t.height()});

    auto player = AttachmentAudioPlayer::shared();
    if (matchesPlayer()) {
        setPlayingAnimated(player->isPlaying(), false);
        songSlider_->setValue(static_cast<float>(player->progress()));
    } else {
        songSlider_->setValue(0);
        setPlayingAnimated(false, false);
    }

    const std::int64_t duration = ownerAudio_ ? ownerAudio_->duration.toInt64() : 0;
    char text[48];
    std::snprintf(text, sizeof text, "%lld:%02d", static_cast<long long>(duration / 60), static_cast<int>(duration % 60));
    timeLabel_->setText(text);
    updateTitlePositions();
}

void SongView::updatePlayButtonImage() {
    const char* normal = playing_ ? "button_pause_jeans" : "button_play_jeans";
    const char* pressed = playing_ ? "button_pause_jeans_pressed" : "button_play_jeans_pressed";
    playButton_->setImageForState(gfx::Image::named(normal), ui::ControlStateNormal);
    playButton_->setImageForState(gfx::Image::named(pressed), ui::ControlStateHighlighted);
}

void SongView::setPlayingAnimated(bool playing, bool animated) {
    playing_ = playing;
    updatePlayButtonImage();
    applyLook((matchesPlayer() || playing_) && playerProgress(AttachmentAudioPlayer::shared()) != 0, animated);
}

void SongView::applyLook(bool show, bool animated) {
    auto look = [this, show] {
        songSlider_->setAlpha(show ? 1 : 0);
        titleLabel_->setAlpha(show ? 0 : 1);
        titleLabel2_->setAlpha(show ? 1 : 0);
    };
    if (animated)
        ui::View::animateWithDurationAnimations(kLookDuration, look);
    else
        look();
}

void SongView::updateTitlePositions() {
    // The artist has the row up to a few points before the duration's text, which stands at
    // the right of its label; in the progress look the title follows the artist within the same
    // room.
    constexpr double kGap = 3;
    constexpr double kMinimumTitle = 12;
    const ui::Rect time = timeLabel_->frame();
    const double duration = std::min(time.width(), std::ceil(ui::text::lineWidth(timeLabel_->text(), timeLabel_->font())));
    const ui::Rect a = authorLabel_->frame();
    const double room = std::max(0.0, time.maxX() - duration - kGap - a.x());
    authorLabel_->setFrame({a.x(), a.y(), room, a.height()});
    const double b = ui::text::lineWidth(authorLabel_->text(), authorLabel_->font());
    ui::Rect f = titleLabel2_->frame();
    const double titleRoom = b < room ? room - b - 3 : 0;
    titleLabel2_->setFrame({std::min(b, room) + 56, f.y(), titleRoom, f.height()});
    // Without room for a letter of it the title is not drawn at all: a label with no width
    // would draw its whole line over the duration and past the row.
    titleLabel2_->setHidden(titleRoom < kMinimumTitle);
}

void SongView::layoutSubviews() {
    ui::Control::layoutSubviews();
    updateTitlePositions();
}

void SongView::playButtonPressed() {
    const bool was = playing_;
    auto player = AttachmentAudioPlayer::shared();
    const bool loaded = matchesPlayer();
    if (!was) {
        if (loaded && player->progress() != 0)
            player->playButtonClick();
        else if (auto d = delegate())
            d->needPlayAudio(ownerAudio_);
    } else if (loaded) {
        player->playButtonClick();
    }
    setPlayingAnimated(!was, true);
}

void SongView::sliderValueChanged() {
    if (matchesPlayer()) AttachmentAudioPlayer::shared()->seekToProgress(songSlider_->value());
}

void SongView::addButtonPressed() {
    auto screens = AttachmentScreens::shared();
    if (!screens || !ownerAudio_) return;
    // The member is told once the service has answered, so a failed add is not shown as done.
    screens->addAudioWithAidAndOid(ownerAudio_->aid, ownerAudio_->owner_id, [](bool added) {
        auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized(added ? "AudioAdded" : "AudioAddFailed"),
                                                     std::weak_ptr<ui::AlertViewDelegate>(), "OK",
                                                     std::vector<std::string>{});
        alert->show();
    });
}

void SongView::setHighlightedTable(bool highlighted) {
    for (auto* label : {&authorLabel_, &titleLabel_, &titleLabel2_, &timeLabel_}) (*label)->setHighlighted(highlighted);
    // Not selected, a pressed plus looks as it does at rest.
    addButton_->setImageForState(gfx::Image::named(highlighted ? "plus_white" : "plus"), ui::ControlStateHighlighted);
    addButton_->setHighlighted(highlighted);
}
