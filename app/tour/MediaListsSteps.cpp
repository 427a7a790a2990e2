// The lists the media and people screens open from their own, each reached by taps from the
// tabs (the tablet's menu): the new photo album form behind the photo albums' +, the people the
// member may know and the favourites from the friend requests screen, the member's followers from
// the counter on their own page, the forward-to picker that the photo viewer's "Send in a
// message" opens, and the audio albums from the first row of the music list. Each step leaves
// its screens again through their own Back, Close or Cancel before the next.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>

#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "media/ImageViewer.h"
#include "media/MediaNotifications.h"
#include "media/MediaViewController.h"
#include "media/PhotoAlbumCreateViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/PhotosSelectViewController.h"
#include "media/PhotosView.h"
#include "people/ContactsController.h"
#include "people/ContactsNotifications.h"
#include "people/ContactsView.h"
#include "people/SendToSelectViewController.h"
#include "platform/core/Strings.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "shell/iPadMainViewController.h"
#include "walls/WallViewController.h"

namespace tour {

namespace {

constexpr const char* kFirstTrack = "Как в кино";  // the newest of the member's tracks

std::string L(const char* key) { return core::Strings::localized(key); }

// A screen presented over the root, or over the screen in front (a tablet pane presents the
// photo viewer over itself), or null.
ui::ViewControllerPtr shownOver() {
    if (auto shown = presentedScreen()) return shown;
    auto front = frontScreen();
    return front ? front->presentedViewController() : nullptr;
}

template <typename Screen>
std::shared_ptr<Screen> topScreen() {
    if (auto shown = std::dynamic_pointer_cast<Screen>(shownOver())) return shown;
    if (auto shown = shownOver()) {
        // A presented navigation: its top screen.
        if (auto stack = std::dynamic_pointer_cast<ui::NavigationController>(shown))
            if (auto top = std::dynamic_pointer_cast<Screen>(stack->topViewController())) return top;
    }
    return std::dynamic_pointer_cast<Screen>(frontScreen());
}

template <typename Screen>
std::shared_ptr<Screen> waitForScreen(Driver& d, double seconds) {
    std::shared_ptr<Screen> screen;
    for (int i = 0; i < seconds * 10 && !(screen = topScreen<Screen>()); ++i) d.wait(0.1);
    return screen;
}

// What is presented over the main screens is left by its own way out, the top-most first.
bool leavePresented(Driver& d) {
    for (int i = 0; i < 6 && shownOver(); ++i) {
        for (const char* key : {"Back", "BackNormal", "Close", "Cancel"})
            if (d.tap(L(key))) break;
        d.wait(0.8);
    }
    if (shownOver()) return false;
    backToMain(d, 5);
    d.wait(0.3);
    return true;
}

// The Media tab's photo albums, then the + of its header (the pane's on the tablet).
bool openAlbumForm(Driver& d) {
    if (!openMediaSegment(d, 2, L("All photos"))) return false;
    auto tab = std::dynamic_pointer_cast<MediaViewController>(mainScreen(ShellNeighbours::Tab::Media));
    if (!tab || !tab->view3 || !tab->view3->plusButton || !tapView(d, tab->view3->plusButton.get())) return false;
    // Pushed on the phone, in a popover at the + on the tablet.
    auto shownForm = []() -> std::shared_ptr<PhotoAlbumCreateViewController> {
        if (auto form = std::dynamic_pointer_cast<PhotoAlbumCreateViewController>(frontScreen())) return form;
        auto tablet = iPadMainViewController::Instance();
        auto popover = tablet ? tablet->popover() : nullptr;
        return popover ? std::dynamic_pointer_cast<PhotoAlbumCreateViewController>(popover->contentViewController()) : nullptr;
    };
    if (!d.waitUntil("the new album form", [&] { return shownForm() != nullptr; }, 10)) return false;
    d.wait(0.8);
    // The name typed: the keyboard is up (the name field has it as the form opens), and the
    // privacy wheel stays in sight above it.
    if (!d.type("Лето")) {
        auto form = shownForm();
        if (!form || !form->nameField || !tapView(d, form->nameField.get()) || !d.type("Лето")) return false;
    }
    d.wait(0.8);
    return true;
}

// The form closes by its Back; on the tablet a tap outside the popover closes it.
bool leaveAlbumForm(Driver& d) {
    if (!d.tap(L("Back"))) return false;
    d.wait(0.8);
    backToMain(d, 5);
    return !d.waitForView(L("photoalbum name"), 0.5);
}

// The Friends tab (the tablet menu's row), then its friend requests button.
bool openRequests(Driver& d) {
    backToMain(d, 5);
    if (!showMainTab(d, "Friends")) return false;
    auto contacts = ContactsController::sharedController();
    auto loaded = [&] { return contacts->currentUserFriends && !contacts->currentUserFriends->empty(); };
    if (!loaded() && !d.waitForNotification(kFriendsDidLoaded, 15)) return false;
    auto tab = std::dynamic_pointer_cast<ContactsView>(mainScreen(ShellNeighbours::Tab::Contacts));
    if (!tab || !tapView(d, tab->RequestsButton.get())) return false;
    if (!d.waitForNotification(kRequestsDidLoaded, 15)) return false;
    d.wait(0.6);
    return true;
}

bool openSuggestions(Driver& d) {
    if (!openRequests(d) || !d.tap(L("People know"))) return false;
    if (!d.waitForNotification(kSuggestionsDidLoaded, 15)) return false;
    d.wait(1.5);  // the avatars arrive
    return true;
}

bool openFavourites(Driver& d) {
    if (!openRequests(d) || !d.tap(L("Favorites"))) return false;
    if (!d.waitForNotification(kFavoritesDidFinishLoading, 15)) return false;
    d.wait(1.5);
    return true;
}

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The visible label whose text is `text`, letter case aside.
const ui::Label* findLabel(const ui::View& view, const std::string& text) {
    if (view.isHidden()) return nullptr;
    if (auto* label = dynamic_cast<const ui::Label*>(&view); label && lower(label->text()) == text) return label;
    for (const auto& sub : view.subviews())
        if (sub)
            if (auto* found = findLabel(*sub, text)) return found;
    return nullptr;
}

// The member's own page, its Information, and the followers' counter there.
bool openFollowers(Driver& d) {
    backToMain(d, 5);
    if (!showMainTab(d, "WallDock") || !waitForWallPage(d)) return false;
    d.wait(0.8);
    if (!d.tap(L("Information"))) return false;
    d.wait(0.8);
    auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
    if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
    if (!page) return false;
    // The counter button shows the count over the noun of its text.
    std::string noun;
    for (std::size_t i = 0; i < page->counterType.size() && i < page->counterArray.size(); ++i)
        if (page->counterType[i] == "folu") {
            const std::string& text = page->counterArray[i];
            const auto space = text.find(' ');
            if (space != std::string::npos) noun = lower(text.substr(space + 1, text.find(' ', space + 1) - space - 1));
        }
    if (noun.empty()) return false;
    // Below the page's header in landscape: the page scrolls up until the counter is in sight.
    for (int i = 0; i < 4; ++i) {
        const ui::Label* label = findLabel(*page->view(), noun);
        if (label && tapView(d, label)) {
            if (!d.waitForNotification(kFollowersDidLoaded, 15)) return false;
            d.wait(1.5);
            return true;
        }
        const ui::Rect at = page->view()->convertRectToView(page->view()->bounds(), nullptr);
        d.swipe({at.midX(), at.midY() + 80}, {at.midX(), at.midY() - 80}, 0.4);
        d.wait(0.8);
    }
    return false;
}

// The Media tab's photo albums, the album of all the member's photos, the viewer on its first
// photo, then its Actions sheet's "Send in a message".
bool openForwardTo(Driver& d) {
    if (!openMediaSegment(d, 2, L("All photos")) || !d.tap(L("All photos"))) return false;
    auto grid = waitForScreen<PhotosSelectViewController>(d, 3);
    if (!grid || !grid->photosView || !grid->photosView->table) return false;
    auto photos = grid->photosView;
    if (!d.waitUntil("the grid's first page", [&] { return !photos->loading && !photos->getPhotosArray.empty(); }, 15))
        return false;
    d.wait(1.5);
    auto& table = *photos->table;
    const ui::Rect row = table.convertRectToView(table.rectForRowAtIndexPath({0, 0}), nullptr);
    if (!d.tapAt({row.x() + 40, row.y() + 40})) return false;
    if (!waitForScreen<ImageViewer>(d, 3)) return false;
    d.wait(1.5);
    if (!d.tap(L("Action"))) return false;
    d.wait(0.5);
    if (!d.tap(L("SendWithMessage"))) return false;
    if (!waitForScreen<SendToSelectViewController>(d, 3)) return false;
    d.wait(1.5);  // the friends' avatars arrive
    return true;
}

bool openAudioAlbums(Driver& d) {
    if (!openMediaSegment(d, 0, kFirstTrack) || !d.tap(L("Audio albums"))) return false;
    if (!d.waitForNotification(kAlbumsDidFinishLoadingWithStatus, 15)) return false;
    d.wait(0.8);
    return true;
}

}  // namespace

std::vector<Step> mediaListsSteps() {
    std::vector<Step> steps;
    steps.push_back({"album-form", openAlbumForm, true, true, leaveAlbumForm});
    steps.push_back({"suggestions", openSuggestions, true, true, leavePresented});
    steps.push_back({"favourites", openFavourites, true, true, leavePresented});
    steps.push_back({"followers", openFollowers, true, true, leavePresented});
    steps.push_back({"forward-to", openForwardTo, true, true, leavePresented});
    steps.push_back({"audio-albums", openAudioAlbums, true, true, leavePresented});
    return steps;
}

}  // namespace tour
