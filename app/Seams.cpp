// Every seam of the program: installed here, checked here.
//
// To install a seam that a screen or engine you built provides, add one line to installSeams()
// below, such as
//     ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Wall, [] { return WallTab::create(); });
// Its entry in seams() below then reports it as installed; remove its name from the list of
// seams not built (tests/app/SeamsNotBuilt.h), so the program tests keep it installed.
// A new kind of seam gets one entry in seams(), with its name and how to tell it is installed.
#include "app/Seams.h"

#include <functional>
#include <memory>
#include <typeinfo>

#include "SDK/api/TamorAPIController.h"
#include "SDK/api/TamorAPIServices.h"
#include "app/AudioOnStart.h"
#include "app/AvatarOnStart.h"
#include "app/EngineStart.h"
#include "app/ChatOnStart.h"
#include "app/CommentsScreensInstall.h"
#include "app/ComposerOnStart.h"
#include "app/DialogsTabInstall.h"
#include "app/GroupsOnStart.h"
#include "app/LinksOnStart.h"
#include "app/MediaOnStart.h"
#include "app/NewsTabInstall.h"
#include "app/ProfileOnStart.h"
#include "app/PeopleScreensInstall.h"
#include "app/SettingsOnStart.h"
#include "app/WallComposerInstall.h"
#include "audio/AudioRowPlayer.h"
#include "calls/CallScreens.h"
#include "chat/ChatPickers.h"
#include "calls/VoipController.h"
#include "messaging/CallEngine.h"
#include "messaging/LinkScreens.h"
#include "messaging/NotificationView.h"
#include "news/CommentsDataLayers.h"
#include "news/CommentsOpeners.h"
#include "news/CommentsServices.h"
#include "news/InCellMoviePlayer.h"
#include "news/NewsViewController.h"
#include "people/ContactsController.h"
#include "people/ContactsView.h"
#include "people/FriendRequestsView.h"
#include "platform/core/Log.h"
#include "shell/PeopleScreens.h"
#include "shell/AppDelegate.h"
#include "shell/SettingsView.h"
#include "shell/ShellNeighbours.h"
#include "views/AttachmentAudioPlayer.h"
#include "views/AttachmentEngine.h"
#include "views/AttachmentScreens.h"
#include "walls/GroupsController.h"

namespace app {

void installSeams() {
    AudioRowPlayer::install();
    // The bare engine, so that incoming calls reach it from the start; installCallEngine() gives
    // it its sound and the call screens once a member is signed in.
    CallEngine::setShared(VoipController::sharedController());
    CommentsServices::setShared(std::make_shared<CommentsDataLayers>());
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Contacts, [] { ContactsController::sharedController()->cleanUp(); });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Groups, [] { GroupsController::sharedController()->cleanUp(); });
    installMediaScreens();  // the Media tab, the media roles and the media store's clean-up
    installLinks();
    installChatScreen();
    installDialogsTab();
    installNewsTab();
    installAudioScreens();
    installChatPickers();
    installProfile();
    installPeopleScreens();
    installGroupsScreens();  // after installProfile(): it adds to the page's counter screens
    installSettingsServices();
    // The program gives the sign-in its full start (main.cpp); this one serves runs without it.
    AppDelegate::setSignedInHandler([] {
        startMessagingEngine();
        loadAvatarOnStart();
    });
    installCommentsScreens();
    installWallComposer();
    // The API client's services (the overlays and the logout's player and call stop) are
    // installed by installOverlays(), which needs the windows.
}

namespace {

using Tab = ShellNeighbours::Tab;
using Store = ShellNeighbours::Store;

struct Seam {
    const char* name;
    std::function<bool()> installed;
};

const std::vector<Seam>& seams() {
    static const std::vector<Seam> list = {
        {"TamorAPIServices", [] {
             // The client's own default answers nothing.
             return typeid(TamorAPIController::Instance()->services()) != typeid(TamorAPIServices);
         }},
        {"InAppBanner", [] { return InAppBanner::shared() != nullptr; }},
        {"AttachmentAudioPlayer", [] { return AttachmentAudioPlayer::shared() != nullptr; }},
        {"AttachmentEngine", [] { return AttachmentEngine::shared() != nullptr; }},
        {"LinkScreens", [] { return LinkScreens::shared() != nullptr; }},
        {"AttachmentScreens", [] { return AttachmentScreens::shared() != nullptr; }},
        {"CallEngine", [] { return CallEngine::shared() != nullptr; }},
        {"CallScreens", [] { return CallScreens::shared() != nullptr; }},
        {"CommentsServices", [] { return CommentsServices::isInstalled(); }},
        {"CommentsOpeners", [] { return CommentsOpeners::shared() != nullptr; }},
        {"CommentsOpeners.Likers", [] { return CommentsOpeners::shared() && CommentsOpeners::shared()->hasLikers(); }},
        {"InCellMoviePlayer", [] { return InCellMoviePlayer::hasFactory(); }},
        {"ShellNeighbours.NewsTab", [] { return ShellNeighbours::hasTabFactory(Tab::News); }},
        {"ShellNeighbours.WallTab", [] { return ShellNeighbours::hasTabFactory(Tab::Wall); }},
        {"ShellNeighbours.MessagesTab", [] { return ShellNeighbours::hasTabFactory(Tab::Messages); }},
        {"ShellNeighbours.ContactsTab", [] { return ShellNeighbours::hasTabFactory(Tab::Contacts); }},
        {"ShellNeighbours.MediaTab", [] { return ShellNeighbours::hasTabFactory(Tab::Media); }},
        {"ShellNeighbours.GroupsTab", [] { return ShellNeighbours::hasTabFactory(Tab::Groups); }},
        {"ShellNeighbours.ChatScreen", [] { return ShellNeighbours::hasChatScreenFactory(); }},
        {"ChatPickers", [] { return ChatPickers::shared() != nullptr; }},
        {"ShellNeighbours.Player", [] { return ShellNeighbours::player() != nullptr; }},
        {"ShellNeighbours.ContactsCleanUp", [] { return ShellNeighbours::hasCleanUp(Store::Contacts); }},
        {"ShellNeighbours.MediaCleanUp", [] { return ShellNeighbours::hasCleanUp(Store::Media); }},
        {"ShellNeighbours.GroupsCleanUp", [] { return ShellNeighbours::hasCleanUp(Store::Groups); }},
        {"PeopleScreens", [] { return PeopleScreens::shared() != nullptr; }},
        {"SettingsServices", [] { return SettingsServices::shared() != nullptr; }},
        {"AppDelegate.SignedIn", [] { return AppDelegate::hasSignedInHandler(); }},
        {"ContactsView.Requests", [] { return ContactsView::hasRequestsOpener(); }},
        {"ContactsView.Birthdays", [] { return ContactsView::hasBirthdaysOpener(); }},
        {"FriendRequestsView.Suggestions", [] { return FriendRequestsView::hasSuggestionsOpener(); }},
        {"FriendRequestsView.Favorites", [] { return FriendRequestsView::hasFavoritesOpener(); }},
        {"NewsViewController.Composer", [] { return NewsViewController::hasComposerFactory(); }},
    };
    return list;
}

}  // namespace

std::vector<std::string> emptySeams() {
    std::vector<std::string> empty;
    for (const auto& seam : seams())
        if (!seam.installed()) empty.emplace_back(seam.name);
    return empty;
}

void logEmptySeams() {
    for (const auto& name : emptySeams()) core::logWarning("seam empty: " + name);
}

}  // namespace app
