// The composer's steps: a message typed and sent, the place picker opened from the attach
// sheet, and the attachment strip holding the chosen place with an audio track and a forwarded
// message. The conversation is opened as the chat steps open it.
#include <memory>

#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorMessage.h"
#include "app/ChatOnStart.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatViewController.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/MapView.h"

namespace tour {

namespace {

constexpr std::int64_t kPeer = 3;
// Where the tour's device says it is: an invented spot by a harbour.
constexpr const char* kTourLocation = "59.9386,30.3141";

bool openDialog(Driver& d) {
    // A screen left open by the step before closes first (a map screen over a conversation
    // takes two Backs on the phone).
    backToMain(d, 2);
    return openConversation(d, kPeer, 0);
}

bool openPlacePicker(Driver& d) {
    core::UserDefaults::standard()->setString(ui::LocationProvider::kFixedLocationKey, kTourLocation);
    if (!openDialog(d)) return false;
    auto screen = app::lastChatScreen();
    if (!screen || !screen->AttachButton) return false;
    const ui::Rect b = screen->AttachButton->bounds();
    if (!d.tapAt(screen->AttachButton->convertPointToView({b.midX(), b.midY()}, nullptr))) return false;
    d.wait(0.4);
    // The place item is tapped where the sheet draws it.
    if (ui::ActionSheet::visibleActionSheets().empty() || !d.tap(core::Strings::localized("PlaceSelect"))) return false;
    d.wait(0.8);
    return d.waitForView(core::Strings::localized("Done"), 2);
}

// Leaves the conversation with nothing composed, so no draft outlives the step.
bool clearComposer(Driver& d) {
    if (auto screen = app::lastChatScreen()) {
        screen->attachments.clear();  // not yet through input: issue 54, item 12
        screen->isGeoSelected = false;  // not yet through input: issue 54, item 12
        if (screen->MessageField) screen->MessageField->setText("");  // not yet through input: issue 54, item 12
    }
    backToMain(d, 1);
    d.wait(0.4);
    return true;
}

}  // namespace

std::vector<Step> composerSteps() {
    Step send;
    send.name = "chat-send";
    send.play = [](Driver& d) {
        if (!openDialog(d)) return false;
        if (!d.tap(core::Strings::localized("Write a message"))) return false;
        if (!d.type("See you at the harbour at six")) return false;
        d.wait(0.3);
        if (!d.tap(core::Strings::localized("Send"))) return false;
        if (!d.waitForNotification(kMessageDidSended, 10)) return false;
        d.wait(0.6);
        return true;
    };

    Step place;
    place.name = "place-picker";
    place.play = [](Driver& d) { return openPlacePicker(d); };

    Step strip;
    strip.name = "chat-strip";
    strip.play = [](Driver& d) {
        if (!d.waitForView(core::Strings::localized("Done"), 0.1) && !openPlacePicker(d)) return false;
        if (!d.tap(core::Strings::localized("Done"))) return false;
        d.wait(0.6);
        auto screen = app::lastChatScreen();
        if (!screen || screen->attachments.empty()) return false;
        auto track = std::make_shared<TamorAudio>();
        track->owner_id = 9;
        track->aid = 789003;
        track->artist = "Harbour Lights";
        track->title = "Quiet Harbour";
        screen->didSelectAudio(track);  // input cannot yet: the attach sheet's Audio takes no touch (issue 54, item 1)
        if (auto newest = screen->messageAtIndexPath({2, 0})) screen->attachMessages({newest});  // not yet through input: issue 54, item 12
        d.wait(0.6);
        return screen->isAttachMenuShowed;
    };
    strip.reset = clearComposer;
    return {send, place, strip};
}

}  // namespace tour
