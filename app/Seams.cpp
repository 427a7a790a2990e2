// Every seam of the program is installed here. Each seam declares itself where its slot lives
// (core::Seam), so the check below sees a new one without a list to keep: to install one, add
// a line to installSeams(), such as
//     ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Wall, [] { return WallTab::create(); });
#include "app/Seams.h"

#include <memory>

#include "app/AudioOnStart.h"
#include "app/AvatarOnStart.h"
#include "app/CallOnStart.h"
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
#include "platform/core/Seam.h"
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
    // The bare engine and its screens, so that incoming calls reach them from the start;
    // installCallEngine() gives the engine its sound once a member is signed in.
    CallEngine::setShared(VoipController::sharedController());
    installCallScreens();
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

std::vector<std::string> emptySeams() { return core::Seam::emptyNames(); }

void logEmptySeams() { core::Seam::logEmpty(); }

}  // namespace app
