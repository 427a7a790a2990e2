// The composer's steps: a message typed and sent, the place picker opened from the attach
// sheet, and the attachment strip holding the chosen place with an audio track and a forwarded
// message. The conversation is opened as the chat steps open it.
#include <memory>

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
#include "platform/ui/Button.h"
#include "platform/ui/MapView.h"

namespace tour {

namespace {

constexpr std::int64_t kPeer = 3;
constexpr const char* kTrack = "Как в кино";  // the newest of the member's tracks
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

// A visible button of the attachment strip: a tile's remove button carries its tile's place
// (zero or more), the add tile's a negative tag.
std::shared_ptr<ui::View> stripButton(ui::View& v, bool add) {
    if (v.isHidden() || v.alpha() <= 0.01) return nullptr;
    if (dynamic_cast<ui::Button*>(&v) && (add ? v.tag() < 0 : v.tag() >= 0))
        return std::static_pointer_cast<ui::View>(v.shared_from_this());
    for (const auto& sub : v.subviews())
        if (auto found = stripButton(*sub, add)) return found;
    return nullptr;
}

// Leaves the conversation with nothing composed, so no draft outlives the step: each tile of
// the strip removed with its button.
bool clearComposer(Driver& d) {
    if (auto screen = app::lastChatScreen(); screen && screen->AttachScroll) {
        for (int i = 0; i < 8 && !screen->attachments.empty(); ++i) {
            auto remove = stripButton(*screen->AttachScroll, false);
            if (!remove || !tapView(d, remove.get())) return false;
            d.wait(0.5);
        }
        if (!screen->attachments.empty()) return false;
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
        // The strip's add tile offers the sources again; the member's newest track is picked.
        auto add = screen->AttachScroll ? stripButton(*screen->AttachScroll, true) : nullptr;
        if (!add || !tapView(d, add.get())) return false;
        d.wait(0.4);
        if (!d.tap(core::Strings::localized("FromAudio")) || !d.waitForView(kTrack, 15)) return false;
        d.wait(0.5);
        if (!d.tap(kTrack)) return false;
        d.wait(0.8);
        if (app::lastChatScreen() != screen) return false;
        if (auto newest = screen->messageAtIndexPath({2, 0})) screen->attachMessages({newest});  // not yet through input: issue 54, item 12
        d.wait(0.6);
        return screen->isAttachMenuShowed;
    };
    strip.reset = clearComposer;
    return {send, place, strip};
}

}  // namespace tour
