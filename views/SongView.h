#pragma once
// The row an attachment block shows for an audio track: play/pause, artist and title, the
// duration, "add to my audio" for other members' tracks, and while the track is loaded and
// part-played a progress slider in place of the title line. The row follows the shared
// player through its notifications, controls it for its own track and asks its delegate to
// start a new queue when its track is not the one loaded. Main thread only.
#include <memory>

#include "SDK/model/TamorAudio.h"
#include "platform/ui/Button.h"
#include "platform/ui/Control.h"
#include "platform/ui/Label.h"
#include "views/SongSlider.h"

class SongViewDelegate {
public:
    virtual ~SongViewDelegate() = default;
    virtual void needPlayAudio(const std::shared_ptr<TamorAudio>& audio) = 0;
};

class SongView : public ui::Control {
public:
    static constexpr double kLookDuration = 0.3;
    static constexpr gfx::Color kTimeColor = gfx::Color::rgb255(46, 92, 140);

    static std::shared_ptr<SongView> create(const ui::Rect& frame);
    ~SongView() override;

    // Same aid and owner_id, compared as integers.
    static bool sameTrack(const TamorAudio* a, const TamorAudio* b);

    const std::shared_ptr<TamorAudio>& ownerAudio() const { return ownerAudio_; }
    void setOwnerAudio(std::shared_ptr<TamorAudio> audio);
    std::shared_ptr<SongViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<SongViewDelegate> d) { delegate_ = std::move(d); }
    bool playing() const { return playing_; }
    void setPlayingAnimated(bool playing, bool animated);
    // The host cell's selection.
    void setHighlightedTable(bool highlighted);

    void playButtonPressed();
    void addButtonPressed();
    void sliderValueChanged();

    const std::shared_ptr<ui::Button>& playButton() const { return playButton_; }
    const std::shared_ptr<ui::Label>& authorLabel() const { return authorLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<ui::Label>& titleLabel2() const { return titleLabel2_; }
    const std::shared_ptr<ui::Label>& timeLabel() const { return timeLabel_; }
    const std::shared_ptr<SongSlider>& songSlider() const { return songSlider_; }
    const std::shared_ptr<ui::Button>& addButton() const { return addButton_; }

    void layoutSubviews() override;

private:
    explicit SongView(const ui::Rect& frame);
    // Adds and styles the parts; views can be added only once the view is owned.
    void setUp();
    void observePlayer();
    void updatePlayButtonImage();
    void updateTitlePositions();
    // Whether the track is the player's loaded one.
    bool matchesPlayer() const;
    bool matches(const TamorAudio* audio) const { return sameTrack(ownerAudio_.get(), audio); }
    // The progress look shows while the track is loaded (or this row plays) and part-played.
    void applyLook(bool show, bool animated);

    std::shared_ptr<ui::Button> playButton_;
    std::shared_ptr<ui::Label> authorLabel_;
    std::shared_ptr<ui::Label> titleLabel_;
    std::shared_ptr<ui::Label> titleLabel2_;
    std::shared_ptr<ui::Label> timeLabel_;
    std::shared_ptr<SongSlider> songSlider_;
    std::shared_ptr<ui::Button> addButton_;
    bool playing_ = false;
    std::shared_ptr<TamorAudio> ownerAudio_;
    std::weak_ptr<SongViewDelegate> delegate_;
};
