#include "app/AudioOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioPlayerController.h"
#include "audio/AudioPlayerViewController.h"
#include "audio/AudioView.h"
#include "shell/AudioScreens.h"
#include "shell/ShellNeighbours.h"

namespace app {
namespace {

// A composer's pick handed on as the list's delegate.
class PickForwarder : public AudioViewDelegate {
public:
    explicit PickForwarder(AudioScreens::AudioPicked picked) : picked_(std::move(picked)) {}
    void didSelectAudio(const std::shared_ptr<TamorAudio>& audio) override {
        if (picked_) picked_(audio);
    }

private:
    AudioScreens::AudioPicked picked_;
};

class InstalledAudioScreens : public AudioScreens {
public:
    ui::ViewControllerPtr audioListScreen(const TamorValue& ownerId, const TamorValue& album, bool isAdmin) override {
        auto screen = AudioView::init();
        screen->isAdmin = isAdmin;
        screen->needAlbums = album.empty();  // an album's list has no links above it
        screen->setOwnerIdAndAlbumId(ownerId, album);
        return screen;
    }
    ui::ViewControllerPtr audioPickerScreen(AudioPicked picked, const ui::ViewControllerPtr& composer) override {
        auto screen = AudioView::init();
        auto forwarder = std::make_shared<PickForwarder>(std::move(picked));
        screen->delegate = forwarder;
        screen->ownedDelegate = forwarder;
        screen->delegateScreen = composer;
        screen->setOwnerIdAndAlbumId(TamorAPIController::Instance()->user_id, TamorValue());
        return screen;
    }
    ui::ViewControllerPtr playerScreen() override { return AudioPlayerViewController::shared(); }
};

class ShellPlayer : public ShellNeighbours::Player {
public:
    bool hasList() override { return AudioPlayerController::sharedController()->hasList(); }
    ui::ViewControllerPtr playerScreen() override { return AudioPlayerViewController::shared(); }
};

}  // namespace

void installAudioScreens() {
    AudioScreens::setShared(std::make_shared<InstalledAudioScreens>());
    ShellNeighbours::setPlayer(std::make_shared<ShellPlayer>());
}

}  // namespace app
