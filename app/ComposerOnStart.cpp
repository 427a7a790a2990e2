#include "app/ComposerOnStart.h"

#include "SDK/api/TamorAPIController.h"
#include "audio/AudioView.h"
#include "audio/AudioViewDelegate.h"
#include "chat/ChatPickers.h"
#include "chat/MapKitController.h"
#include "people/FriendsSelectViewController.h"
#include "platform/core/Device.h"
#include "shell/MediaScreens.h"
#include "shell/PeopleScreens.h"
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

// A composer's friend pick handed on as the picker's delegate.
class FriendsPickForwarder : public FriendsSelectViewControllerDelegate {
public:
    explicit FriendsPickForwarder(ChatPickers::FriendsPicked picked) : picked_(std::move(picked)) {}
    void didSelectFriends(const std::vector<std::int64_t>& uids) override {
        if (picked_) picked_(uids);
    }

private:
    ChatPickers::FriendsPicked picked_;
};

class InstalledChatPickers : public ChatPickers {
public:
    ui::ViewControllerPtr audioPickerScreen(AudioPicked picked, const ui::ViewControllerPtr& composer) override {
        auto list = AudioView::init();
        // The forwarder lives as long as the list that calls it.
        auto forwarder = std::make_shared<AudioPickForwarder>(std::move(picked));
        list->delegate = forwarder;
        list->ownedDelegate = forwarder;
        list->delegateScreen = composer;
        list->setOwnerIdAndAlbumId(TamorAPIController::Instance()->user_id, TamorValue());
        return list;
    }
    ui::ViewControllerPtr videoPickerScreen(VideoPicked picked, const ui::ViewControllerPtr& composer) override {
        auto media = MediaScreens::shared();
        return media ? media->videoPickerScreen(std::move(picked), composer) : nullptr;
    }
    ui::ViewControllerPtr documentPickerScreen(DocumentPicked picked, const ui::ViewControllerPtr& composer) override {
        auto media = MediaScreens::shared();
        return media ? media->documentPickerScreen(std::move(picked), composer) : nullptr;
    }
    ui::ViewControllerPtr friendPickerScreen(FriendsPicked picked, const ui::ViewControllerPtr&) override {
        auto people = PeopleScreens::shared();
        if (!people) return nullptr;
        // The forwarder lives as long as the picker that calls it.
        auto forwarder = std::make_shared<FriendsPickForwarder>(std::move(picked));
        auto screen = people->addPersonPicker(forwarder);
        if (auto picker = std::dynamic_pointer_cast<FriendsSelectViewController>(screen)) picker->ownedDelegate = forwarder;
        return screen;
    }
    ui::ViewControllerPtr chatMembersScreen(const std::shared_ptr<TamorMessage>& chat) override {
        auto people = PeopleScreens::shared();
        return people ? people->chatMembersScreen(chat) : nullptr;
    }
    ui::ViewControllerPtr newChatMembersScreen(const std::shared_ptr<TamorMessage>& dialog, std::int64_t uid) override {
        auto people = PeopleScreens::shared();
        return people ? people->newChatScreenWithPerson(dialog, uid) : nullptr;
    }
    ui::ViewControllerPtr forwardPickerScreen(const std::vector<std::shared_ptr<TamorMessage>>& messages) override {
        auto people = PeopleScreens::shared();
        if (!people) return nullptr;
        PeopleScreens::Forwarded item;
        item.messages = messages;
        return people->forwardPicker(item);
    }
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
