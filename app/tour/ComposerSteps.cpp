// The composer's steps: a message typed and sent, the place picker opened from the attach
// sheet, and the attachment strip holding the chosen place with an audio track and a forwarded
// message. The conversation is opened as the chat steps open it.
#include <memory>
#include <optional>

#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "app/ChatOnStart.h"
#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatViewCell.h"
#include "chat/ChatViewController.h"
#include "messaging/ChatScreens.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Strings.h"
#include "platform/core/UserDefaults.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/MapView.h"
#include "storage/APIStorage.h"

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

// The newest message pressed on its bubble until the menu shows, selected for forwarding and
// handed by the forward picker to the peer's conversation, the one it came from.
static bool forwardNewest(Driver& d, ChatViewController& screen) {
    if (!screen.ChatTable) return false;
    auto& table = *screen.ChatTable;
    const ui::IndexPath newest{chat_index::kFirstDaySection, 0};
    auto bubble = [&]() -> std::optional<ui::Rect> {
        auto cell = std::dynamic_pointer_cast<ChatViewCell>(table.cellForRowAtIndexPath(newest));
        if (cell && cell->bubbleImage && cell->bubbleImage->window()) return onScreen(*cell->bubbleImage, cell->bubbleImage->bounds());
        return onScreen(table, table.rectForRowAtIndexPath(newest));
    };
    if (!dragIntoView(d, table, bubble)) return false;
    const ui::Rect r = *bubble();
    const gfx::Point middle{r.midX(), r.midY()};
    if (!d.hold(middle, middle, 0.8) || !d.release()) return false;
    d.wait(0.3);
    if (!d.tap(core::Strings::localized("EditMessage"))) return false;
    d.wait(0.4);
    if (screen.selectedMessages.size() != 1 || !tapView(d, screen.ForwardEditButton.get())) return false;
    d.wait(0.6);
    auto peer = APIStorage::sharedStorage()->getUser(kPeer);
    // The picker opens on the conversations, the peer's among the newest.
    return peer && tapNameInList(d, peer->first_name.toString() + " " + peer->last_name.toString());
}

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
        // The newest message forwarded into this conversation: pressed until its menu shows,
        // chosen for forwarding, and the peer picked in the forward picker.
        if (!forwardNewest(d, *screen)) return false;
        if (!d.waitUntil("the conversation in front again", [screen] { return app::lastChatScreen() == screen; }, 5)) return false;
        d.wait(0.6);
        return screen->isAttachMenuShowed;
    };
    strip.reset = clearComposer;
    return {send, place, strip};
}

}  // namespace tour
