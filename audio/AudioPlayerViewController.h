#pragma once
// The full-screen player on the shared player engine: the cover (the track's artwork or the
// default picture), the title, the scrubbing position slider with elapsed and remaining time,
// the track's place in the list, the cache state, the lyrics over the cover, and the buttons:
// previous, play/pause, next, shuffle, repeat, status broadcast and add to my audios. One per
// process; the engine updates it while its view is loaded. Main thread only.
#include <map>
#include <memory>
#include <string>

#include "audio/AudioPlayerScreen.h"
#include "audio/UISliderDragging.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollingLabel.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"
#include "shell/ScreenRoles.h"

class AudioPlayerController;

class AudioPlayerViewController : public CContainerViewController,
                                  public AudioPlayerScreen,
                                  public ForceClosableScreen,
                                  public ui::AlertViewDelegate,
                                  public ui::ActionSheetDelegate {
public:
    // The screen of the process's shared player.
    static std::shared_ptr<AudioPlayerViewController> shared();
    // A screen on a player of its own (tests).
    static std::shared_ptr<AudioPlayerViewController> create(std::shared_ptr<AudioPlayerController> player);
    ~AudioPlayerViewController() override;

    const std::shared_ptr<AudioPlayerController>& controller() const { return player_; }

    std::shared_ptr<ui::View> topView;
    std::shared_ptr<ui::ScrollingLabel> titleLabel;
    std::shared_ptr<ui::Button> addPlayerButton, prevButton, nextButton, playButton, shuffleButton, repeatButton,
        statusButton;
    std::shared_ptr<UISliderDragging> songSlider;
    std::shared_ptr<ui::Label> passTimeLabel, leftTimeLabel, countLabel, cacheLabel;
    std::shared_ptr<ui::TextView> lyricTextView;
    std::shared_ptr<ui::View> lyricContainerView;
    std::shared_ptr<ui::ImageView> thumbImage;
    std::shared_ptr<ui::View> volumeView;
    // The device's volume, filling volumeView.
    std::shared_ptr<ui::Slider> volumeSlider;

    // The slider moved: seek to its value at whole seconds.
    void songSliderChanged();
    // Adds the shown track to the member's audios. On the member's own track the button removes
    // it from them instead, once the member has confirmed it.
    void addButtonClick();
    void alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) override;
    // The share item: while a track is prepared and no sheet is open, offers to send the track
    // in a message; the choice opens the forward-to picker with the track.
    void exportTrack();
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;
    const std::shared_ptr<ui::ActionSheet>& actionSheet() const { return actionSheet_; }
    // The image a button shows now (tests and the tour read it).
    std::string imageNameOf(const ui::Button& button) const;

    // AudioPlayerScreen
    void setQueueControlsEnabled(bool enabled) override;
    void setPositionSliderValue(float value) override;
    bool isPositionSliderDragging() const override;
    void showCacheText(const std::string& text) override;
    void showTrack(const TamorAudio& track, bool ownTrack) override;
    void showCover(const gfx::Image* artwork) override;
    void showLyrics(const std::string& text) override;
    void updateCurrentSongLabels() override;
    void updateButtons() override;
    void updateVolumeViewSize() override;
    // The lyrics fade out over this many points at their top and bottom edges; 0 takes the
    // fade away.
    void applyGradientMaskForFadeLength(double length);

    // The pane stack removed the screen: the title stops moving.
    void forceClose() override;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation, double duration) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

private:
    explicit AudioPlayerViewController(std::shared_ptr<AudioPlayerController> player) : player_(std::move(player)) {}
    std::shared_ptr<ui::Button> button(const ui::Rect& frame, const std::string& label, void (AudioPlayerViewController::*action)());
    void setButtonImage(ui::Button& button, const std::string& name);
    void layout();
    void layoutControls();
    void prev();
    void next();
    void play();
    void shuffle();
    void repeat();
    void status();

    void removeConfirmed(const std::shared_ptr<TamorAudio>& track);

    std::shared_ptr<AudioPlayerController> player_;
    std::shared_ptr<ui::View> controlsView_;
    // The open share sheet and the track it concerns.
    std::shared_ptr<ui::ActionSheet> actionSheet_;
    std::shared_ptr<TamorAudio> actionAudio_;
    ui::BarButtonItemPtr exportItem_;
    // The own track the open removal question is about, and that question.
    std::weak_ptr<TamorAudio> removalTrack_;
    std::weak_ptr<ui::AlertView> removalAlert_;
    std::map<const ui::Button*, std::string> imageNames_;
};
