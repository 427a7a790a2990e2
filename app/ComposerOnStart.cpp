#include "app/ComposerOnStart.h"

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioView.h"
#include "audio/AudioViewDelegate.h"
#include "chat/ChatPickers.h"
#include "chat/MapKitController.h"
#include "platform/core/Device.h"
#include "shell/MainViewController.h"
#include "shell/iPadMainViewController.h"

namespace app {

namespace {

// A composer's pick handed on as the audio list's delegate.
class AudioPickForwarder : public AudioViewDelegate {
public:
    explicit AudioPickForwarder(ChatPickers::AudioPicked picked) : picked_(std::move(picked)) {}
    void didSelectAudio(const std::shared_ptr<TamorAudio>& audio) override {
        if (picked_) picked_(audio);
    }

private:
    ChatPickers::AudioPicked picked_;
};

class InstalledChatPickers : public ChatPickers {
public:
    ui::ViewControllerPtr audioPickerScreen(AudioPicked picked, const ui::ViewControllerPtr& composer) override {
        auto list = AudioView::init();
        // The forwarder lives as long as the pickers do; the list holds it weakly.
        auto forwarder = std::make_shared<AudioPickForwarder>(std::move(picked));
        forwarders_.push_back(forwarder);
        list->delegate = forwarder;
        list->delegateScreen = composer;
        list->setOwnerIdAndAlbumId(TamorAPIController::Instance()->user_id, TamorValue());
        return list;
    }

private:
    std::vector<std::shared_ptr<AudioPickForwarder>> forwarders_;
};

}  // namespace

void installChatPickers() { ChatPickers::setShared(std::make_shared<InstalledChatPickers>()); }

void showPlaceOnMap(double latitude, double longitude, const std::shared_ptr<ui::View>& fromView) {
    auto map = MapKitController::initWithLatLon(latitude, longitude);
    if (core::Device::isTablet()) {
        iPadMainViewController::pushViewControllerBySearchingFromView(map, fromView);
        return;
    }
    if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(map, true);
}

}  // namespace app
