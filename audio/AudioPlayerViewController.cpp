#include "audio/AudioPlayerViewController.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioPlayerController.h"
#include "media/MediaController.h"
#include "platform/core/Strings.h"
#include "platform/core/Device.h"
#include "platform/core/UserDefaults.h"
#include "platform/gfx/Font.h"
#include "platform/media/OutputVolume.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/NavigationController.h"
#include "shell/PeopleScreens.h"
#include "views/HeaderButton.h"
#include "platform/ui/Application.h"
#include "shell/iPadMainViewController.h"

namespace {

constexpr const char* kAudioDidRemoveFromList = "audioDidRemoveFromList";

std::string clock(long seconds, bool remaining) {
    char text[32];
    std::snprintf(text, sizeof text, "%s%ld:%02ld", remaining ? "-" : "", seconds / 60, seconds % 60);
    return text;
}

std::shared_ptr<ui::Label> label(const ui::Rect& frame, double size, ui::TextAlignment alignment) {
    auto l = std::make_shared<ui::Label>(frame);
    l->setFont(gfx::Font("Helvetica-Bold", size));
    l->setTextColor(gfx::Color::white());
    l->setBackgroundColor(gfx::Color::clear());
    l->setTextAlignment(alignment);
    return l;
}

// The position slider as the screen's stored description builds it: the default scrubbing
// bands, and the highlight it shows over its thumb while held (a slider made from a frame
// alone has none).
std::shared_ptr<UISliderDragging> describedSlider(const ui::Rect& frame) {
    struct Description : core::Archivable {
        std::string archiveClassName() const override { return "UISliderDragging"; }
        void encodeWithArchiver(core::Archiver&) const override {}
    };
    if (auto coder = core::Unarchiver::fromData(core::Archiver::archivedDataWithRootObject(Description{})))
        return UISliderDragging::initWithCoder(frame, *coder);
    return std::make_shared<UISliderDragging>(frame);
}

}  // namespace

std::shared_ptr<AudioPlayerViewController> AudioPlayerViewController::shared() {
    static std::shared_ptr<AudioPlayerViewController> screen = create(AudioPlayerController::sharedController());
    return screen;
}

std::shared_ptr<AudioPlayerViewController> AudioPlayerViewController::create(std::shared_ptr<AudioPlayerController> player) {
    return std::shared_ptr<AudioPlayerViewController>(new AudioPlayerViewController(std::move(player)));
}

AudioPlayerViewController::~AudioPlayerViewController() {
    if (player_) player_->setScreen(nullptr);
}

std::shared_ptr<ui::Button> AudioPlayerViewController::button(const ui::Rect& frame, const std::string& image,
                                                              void (AudioPlayerViewController::*action)()) {
    auto b = ui::Button::buttonWithType(ui::ButtonType::Custom);
    b->setFrame(frame);
    b->setExclusiveTouch(true);
    setButtonImage(*b, image);
    std::weak_ptr<AudioPlayerViewController> weak = std::static_pointer_cast<AudioPlayerViewController>(self());
    b->addTargetActionForControlEvents(
        [weak, action](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) ((*s).*action)();
        },
        ui::ControlEventTouchUpInside);
    return b;
}

void AudioPlayerViewController::setButtonImage(ui::Button& b, const std::string& name) {
    b.setImageForState(gfx::Image::named(name), ui::ControlStateNormal);
    imageNames_[&b] = name;
}

std::string AudioPlayerViewController::imageNameOf(const ui::Button& b) const {
    auto it = imageNames_.find(&b);
    return it == imageNames_.end() ? std::string() : it->second;
}

void AudioPlayerViewController::prev() { player_->prevButtonClick(); }
void AudioPlayerViewController::next() { player_->nextButtonClick(); }
void AudioPlayerViewController::play() { player_->playButtonClick(nullptr); }
void AudioPlayerViewController::shuffle() { player_->shuffleButtonClick(); }
void AudioPlayerViewController::repeat() { player_->repeatButtonClick(); }
void AudioPlayerViewController::status() { player_->statusButtonClick(); }

// --- View

void AudioPlayerViewController::loadView() {
    ui::Rect frame = ui::Screen::mainScreen().bounds();
    // On the tablet the screen is a pane, as wide as every pane: placed against the whole
    // screen, the controls would not survive the narrowing.
    if (core::Device::isTablet()) frame.size.width = 480;
    auto root = std::make_shared<ui::View>(frame);
    root->setBackgroundColor(gfx::Color::black());
    setView(root);
    const double w = root->bounds().width();
    const double h = root->bounds().height();

    thumbImage = std::make_shared<ui::ImageView>(ui::Rect{0, 131, 320, 320});
    thumbImage->setContentMode(ui::ContentMode::ScaleAspectFill);
    thumbImage->setClipsToBounds(true);
    root->addSubview(thumbImage);

    lyricContainerView = std::make_shared<ui::View>(ui::Rect{0, 131, 320, 320});
    lyricContainerView->setBackgroundColor(gfx::Color::black(0.6));
    lyricTextView = std::make_shared<ui::TextView>(lyricContainerView->bounds());
    lyricTextView->setEditable(false);
    lyricTextView->setTextColor(gfx::Color::white());
    lyricTextView->setBackgroundColor(gfx::Color::clear());
    lyricTextView->setTextAlignment(ui::TextAlignment::Center);
    lyricTextView->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    lyricContainerView->addSubview(lyricTextView);
    lyricContainerView->setHidden(true);
    root->addSubview(lyricContainerView);

    topView = std::make_shared<ui::View>(ui::Rect{0, 44, 320, 87});
    topView->setBackgroundColor(gfx::Color::black(0.7));
    topView->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    root->addSubview(topView);
    // The strip's contents are placed against its own width, which the layout then changes.
    const double tw = topView->bounds().width();
    passTimeLabel = label({4, 8, 44, 16}, 12, ui::TextAlignment::Left);
    leftTimeLabel = label({tw - 48, 8, 44, 16}, 12, ui::TextAlignment::Right);
    leftTimeLabel->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    songSlider = describedSlider({50, 4, tw - 100, 24});
    songSlider->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    std::weak_ptr<AudioPlayerViewController> weak = std::static_pointer_cast<AudioPlayerViewController>(self());
    songSlider->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto s = weak.lock()) s->songSliderChanged();
        },
        ui::ControlEventValueChanged);
    countLabel = label({40, 30, tw - 80, 16}, 12, ui::TextAlignment::Center);
    countLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    cacheLabel = label({tw - 90, 30, 86, 16}, 11, ui::TextAlignment::Right);
    cacheLabel->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    // The title scrolls sideways when it does not fit, 100 points a second.
    titleLabel = std::make_shared<ui::ScrollingLabel>(ui::Rect{40, 57, tw - 80, 20});
    titleLabel->setFont(gfx::Font("Helvetica-Bold", 16));
    titleLabel->setTextColor(gfx::Color::white());
    titleLabel->setBackgroundColor(gfx::Color::clear());
    titleLabel->setTextAlignment(ui::TextAlignment::Center);
    titleLabel->setShadowOffset({0, -1});
    titleLabel->setScrollSpeed(100);
    titleLabel->setFadeLength(10);
    titleLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    shuffleButton = button({4, 30, 32, 24}, "AudioPlayer_Shuffle", &AudioPlayerViewController::shuffle);
    repeatButton = button({tw - 36, 52, 32, 24}, "AudioPlayer_Replay", &AudioPlayerViewController::repeat);
    repeatButton->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             passTimeLabel, leftTimeLabel, songSlider, countLabel, cacheLabel, titleLabel, shuffleButton, repeatButton})
        topView->addSubview(v);

    // The control strip below the cover.
    controlsView_ = std::make_shared<ui::View>(ui::Rect{0, h - 96, w, 96});
    root->addSubview(controlsView_);
    prevButton = button({0, 4, 60, 44}, "AudioPlayer_Prev", &AudioPlayerViewController::prev);
    playButton = button({0, 4, 60, 44}, "AudioPlayer_Play", &AudioPlayerViewController::play);
    nextButton = button({0, 4, 60, 44}, "AudioPlayer_Next", &AudioPlayerViewController::next);
    statusButton = button({6, 60, 36, 27}, "audioplayer_horn", &AudioPlayerViewController::status);
    addPlayerButton = button({0, 60, 34, 27}, "AudioPlayer_Add", &AudioPlayerViewController::addButtonClick);
    volumeView = std::make_shared<ui::View>(ui::Rect{48, 62, w - 96, 27});
    volumeSlider = std::make_shared<ui::Slider>(volumeView->bounds());
    volumeSlider->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    volumeSlider->setValue(media::OutputVolume::level());
    volumeSlider->addTargetActionForControlEvents(
        [](ui::Control& control, ui::ControlEvents) {
            media::OutputVolume::setLevel(static_cast<float>(static_cast<ui::Slider&>(control).value()));
        },
        ui::ControlEventValueChanged);
    volumeView->addSubview(volumeSlider);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{prevButton, playButton, nextButton,
                                                                        statusButton, addPlayerButton, volumeView})
        controlsView_->addSubview(v);
    layoutControls();
}

// The strip under the cover spans the view's width in every orientation: its buttons are placed
// against the width the view has now, so a turn moves them with the view's middle and edge.
void AudioPlayerViewController::layoutControls() {
    const auto bounds = view()->bounds();
    const double w = bounds.width(), h = bounds.height();
    controlsView_->setFrame({0, h - 96, w, 96});
    const double mid = w / 2;
    prevButton->setFrame({mid - 110, 4, 60, 44});
    playButton->setFrame({mid - 30, 4, 60, 44});
    nextButton->setFrame({mid + 50, 4, 60, 44});
    statusButton->setFrame({6, 60, 36, 27});
    addPlayerButton->setFrame({w - 40, 60, 34, 27});
}

void AudioPlayerViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("Player"));
    songSlider->setThumbImageForState(gfx::Image::named("AudioPlayer_TimeControl"), ui::ControlStateNormal);
    if (auto highlight = songSlider->highLightButton()) songSlider->addSubview(highlight);
    std::weak_ptr<AudioPlayerViewController> weak = std::static_pointer_cast<AudioPlayerViewController>(self());
    auto share = header_button::make("", header_button::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->exportTrack();
    });
    share->setImageForState(gfx::Image::named("Header_Export"), ui::ControlStateNormal);
    header_button::layout(*share, header_button::Kind::Plain, ui::Application::sharedApplication().statusBarOrientation());
    share->setFrame({0, 0, 46, share->frame().height()});
    exportItem_ = std::make_shared<ui::BarButtonItem>(share);
    setRightBarButtonItemAnimated(exportItem_, false);
    player_->setScreen(this);
    setQueueControlsEnabled(player_->hasList());
    updateButtons();
    updateCurrentSongLabels();
    songSlider->setValue(player_->progress());
    cacheLabel->setText(player_->cacheText());
    showCover(player_->previewImage() ? &*player_->previewImage() : nullptr);
    showLyrics(player_->currentLyrics());
}

void AudioPlayerViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    volumeSlider->setValue(media::OutputVolume::level());  // set elsewhere meanwhile, perhaps
    titleLabel->restartScrolling();
    if (const auto& track = player_->willPlayingAudio())
        showTrack(*track, track->owner_id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id));
    updateButtons();
    updateCurrentSongLabels();
    layout();
}

void AudioPlayerViewController::viewWillDisappear(bool animated) {
    CContainerViewController::viewWillDisappear(animated);
    titleLabel->stopScrolling();
}

void AudioPlayerViewController::forceClose() {
    if (titleLabel) titleLabel->stopScrolling();
}

void AudioPlayerViewController::layout() {
    const auto bounds = view()->bounds();
    const double w = bounds.width(), h = bounds.height();
    if (core::Device::isTablet()) {
        topView->setFrame({0, 40, 480, 87});
        titleLabel->setFrame({40, 57, 400, 20});
        thumbImage->setFrame({(w - 320) / 2, (h - 320) / 2, 320, 320});
        lyricContainerView->setFrame({0, 127, 480, h - 223});
    } else if (w <= h) {
        const bool shortScreen = ui::Screen::mainScreen().bounds().height() <= 480;
        topView->setFrame({0, 44, 320, 87});
        titleLabel->setFrame({40, 57, 240, 20});
        thumbImage->setFrame({0, shortScreen ? 44.0 : 131.0, 320, 320});
        lyricContainerView->setFrame({0, 131, 320, shortScreen ? 233.0 : 320.0});
    } else {
        const double s = std::max(w, h);
        topView->setFrame({0, 32, s, 87});
        titleLabel->setFrame({40, 57, s - 80, 20});
        thumbImage->setFrame({(s - 320) / 2, 0, 320, 320});
        lyricContainerView->setFrame({0, 119, s, 85});
    }
    layoutControls();
    updateVolumeViewSize();
    applyGradientMaskForFadeLength(20);
    // A turn can make the title fit or no longer fit.
    if (titleLabel->isScrolling()) titleLabel->restartScrolling();
}

void AudioPlayerViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation orientation,
                                                                                double duration) {
    CContainerViewController::willAnimateRotationToInterfaceOrientationDuration(orientation, duration);
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration, [this] { layout(); });
}

// --- Actions

void AudioPlayerViewController::songSliderChanged() {
    if (!player_->hasList()) return;
    player_->seekToProgress(static_cast<float>(songSlider->value()));
}

void AudioPlayerViewController::addButtonClick() {
    if (!player_->hasList()) return;
    const auto& list = player_->audioList();
    const auto& order = player_->indexList();
    const auto at = static_cast<std::size_t>(order[static_cast<std::size_t>(player_->currentSongNumber())]);
    auto track = list[at];
    const bool own = track->owner_id.toInt64() == core::jsonToInt64(TamorAPIController::Instance()->user_id);
    if (own) {
        // Taking a track out of the member's audios cannot be undone here: ask first.
        removalTrack_ = track;
        auto question = std::make_shared<ui::AlertView>(
            "", core::Strings::localized("AudioDeleteQuestion"),
            std::static_pointer_cast<AudioPlayerViewController>(self()), core::Strings::localized("Cancel"),
            std::vector<std::string>{core::Strings::localized("Remove")});
        removalAlert_ = question;
        question->show();
        return;
    }
    MediaController::sharedController()->addAudioWithAidAndOidToGroup(track->aid, track->owner_id, TamorValue());
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized("AudioAdded"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK", std::vector<std::string>{});
    alert->show();
}

void AudioPlayerViewController::alertViewClickedButtonAtIndex(ui::AlertView& alert, int index) {
    if (&alert != removalAlert_.lock().get()) return;
    auto track = removalTrack_.lock();
    removalTrack_.reset();
    removalAlert_.reset();
    if (track && index == alert.firstOtherButtonIndex()) removeConfirmed(track);
}

void AudioPlayerViewController::removeConfirmed(const std::shared_ptr<TamorAudio>& track) {
    const auto& list = player_->audioList();
    const auto it = std::find(list.begin(), list.end(), track);
    MediaController::sharedController()->deleteAudioWithAidAndOid(track->aid, track->owner_id);
    core::NotificationCenter::defaultCenter().post(kAudioDidRemoveFromList, track);
    // The queue may have changed while the question was open: the track goes wherever it is now.
    if (it != list.end()) player_->removeTrackAt(static_cast<std::size_t>(it - list.begin()));
    auto alert = std::make_shared<ui::AlertView>("", core::Strings::localized("AudioDeleted"),
                                                 std::weak_ptr<ui::AlertViewDelegate>(), "OK", std::vector<std::string>{});
    alert->show();
}

void AudioPlayerViewController::exportTrack() {
    const auto& track = player_->willPlayingAudio();
    if (!track || actionSheet_) return;
    actionAudio_ = track;
    actionSheet_ = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<AudioPlayerViewController>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("SendWithMessage")});
    if (core::Device::isTablet() && exportItem_)
        actionSheet_->showFromBarButtonItemAnimated(exportItem_, true);
    else
        actionSheet_->showInView(view());
}

void AudioPlayerViewController::actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    if (&sheet != actionSheet_.get()) return;
    auto track = std::move(actionAudio_);
    const bool send = index == sheet.firstOtherButtonIndex();
    actionAudio_.reset();
    actionSheet_.reset();
    if (!send || !track) return;
    auto people = PeopleScreens::shared();
    if (!people) return;
    PeopleScreens::Forwarded item;
    item.audio = track;
    auto picker = people->forwardPicker(item);
    if (!picker) return;
    auto me = std::static_pointer_cast<ui::ViewController>(self());
    iPadMainViewController::pushViewControllerFromController(picker, me);
    if (!core::Device::isTablet())
        if (auto nav = navigationController()) nav->pushViewControllerAnimated(picker, true);
}

// --- What the engine changes

void AudioPlayerViewController::setQueueControlsEnabled(bool enabled) {
    if (!isViewLoaded()) return;
    for (const auto& b : {prevButton, playButton, nextButton, addPlayerButton}) b->setEnabled(enabled);
    songSlider->setEnabled(enabled);
    if (!enabled) {
        titleLabel->setText("");
        countLabel->setText("");
        passTimeLabel->setText("");
        leftTimeLabel->setText("");
    }
}

void AudioPlayerViewController::setPositionSliderValue(float value) {
    if (isViewLoaded()) songSlider->setValue(value);
}

bool AudioPlayerViewController::isPositionSliderDragging() const { return songSlider && songSlider->isDragging(); }

void AudioPlayerViewController::showCacheText(const std::string& text) {
    if (isViewLoaded()) cacheLabel->setText(text);
}

void AudioPlayerViewController::showTrack(const TamorAudio& track, bool ownTrack) {
    if (!isViewLoaded()) return;
    titleLabel->setText(track.artist.toString() + " - " + track.title.toString());
    if (titleLabel->isScrolling()) titleLabel->restartScrolling();  // a new title starts at its start
    // The member's own track gets the remove image: the button takes it out of their audios.
    setButtonImage(*addPlayerButton, ownTrack ? "AudioPlayer_Remove" : "AudioPlayer_Add");
    updateVolumeViewSize();
}

void AudioPlayerViewController::showCover(const gfx::Image* artwork) {
    if (isViewLoaded()) thumbImage->setImage(artwork ? *artwork : gfx::Image::named("music_preview.png"));
}

void AudioPlayerViewController::showLyrics(const std::string& text) {
    if (!isViewLoaded()) return;
    lyricTextView->setText(text);
    lyricContainerView->setHidden(text.empty());
}

void AudioPlayerViewController::updateCurrentSongLabels() {
    if (!isViewLoaded() || !player_->hasList()) return;
    const auto& list = player_->audioList();
    const auto at = static_cast<std::size_t>(player_->indexList()[static_cast<std::size_t>(player_->currentSongNumber())]);
    const auto& media = player_->player();
    double d = list[at]->duration.toDouble();
    if (d == 0 && media && media->currentItem()) d = media->currentItem()->duration();
    // The position is a sum of clock differences and may fall a rounding error short of a
    // whole second it has reached; a microsecond of slack shows that second.
    const long e = media ? static_cast<long>(media->currentTime() + 1e-6) : 0;
    const long left = std::isfinite(d) ? std::max(0L, static_cast<long>(d) - e) : 0;
    passTimeLabel->setText(clock(e, false));
    leftTimeLabel->setText(clock(left, true));
    std::string format = core::Strings::localized("audio count");
    char text[64];
    std::snprintf(text, sizeof text, "%zu / %zu", at + 1, list.size());
    if (format.find("%d") != std::string::npos && format.find("%d", format.find("%d") + 2) != std::string::npos)
        std::snprintf(text, sizeof text, format.c_str(), static_cast<int>(at + 1), static_cast<int>(list.size()));
    countLabel->setText(text);
}

void AudioPlayerViewController::updateButtons() {
    if (!isViewLoaded()) return;
    auto defaults = core::UserDefaults::standard();
    setButtonImage(*playButton, player_->isPlaying() ? "AudioPlayer_Pause" : "AudioPlayer_Play");
    const bool single = player_->audioList().size() == 1;
    prevButton->setEnabled(!single);
    nextButton->setEnabled(!single);
    setButtonImage(*shuffleButton, defaults->boolForKey("shuffle") ? "AudioPlayer_Shuffle_active" : "AudioPlayer_Shuffle");
    switch (defaults->integerForKey("repeat")) {
    case 0: setButtonImage(*repeatButton, "AudioPlayer_Replay"); break;
    case 1: setButtonImage(*repeatButton, "AudioPlayer_Replay_active"); break;
    case 2: setButtonImage(*repeatButton, "AudioPlayer_Replay_once_active"); break;
    default: break;
    }
    setButtonImage(*statusButton, defaults->boolForKey("statusAudio") ? "audioplayer_horn_hl" : "audioplayer_horn");
}

void AudioPlayerViewController::applyGradientMaskForFadeLength(double length) {
    if (!isViewLoaded()) return;
    const double h = lyricContainerView->bounds().height();
    if (length <= 0 || h <= 0) {
        lyricContainerView->setGradientMask(std::nullopt);
        return;
    }
    // Bottom to top: clear, opaque, opaque, clear; a panel shorter than two fades peaks in the middle.
    const double edge = std::min(length / h, 0.5);
    lyricContainerView->setGradientMask(ui::View::GradientMask{
        {0.5, 1}, {0.5, 0}, {{0, 0}, {edge, 1}, {1 - edge, 1}, {1, 0}}});
}

void AudioPlayerViewController::updateVolumeViewSize() {
    if (!isViewLoaded()) return;
    const double w = view()->bounds().width();
    volumeView->setFrame({48, 62, w - (addPlayerButton->isHidden() ? 66 : 96), 27});
}
