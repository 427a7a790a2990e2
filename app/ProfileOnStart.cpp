#include "app/ProfileOnStart.h"

#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "audio/AudioView.h"
#include "media/DocsViewController.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/VideoView.h"
#include "shell/PeopleScreens.h"
#include "shell/SettingsView.h"
#include "shell/ShellNeighbours.h"
#include "walls/WallViewController.h"

namespace app {
namespace {

// The counters whose screens are built (photos, audio, friends); the others open nothing.
ui::ViewControllerPtr counterScreen(const std::string& code, WallViewController& page) {
    const TamorValue owner(page.ownerId());
    const bool admin = page.ownerGroup() && page.ownerGroup()->is_admin.toBool();
    if (code == "p") {
        auto albums = PhotosAlbumsViewController::initWithUid(owner);
        if (page.ownerGroup()) albums->isAdmin = admin;
        return albums;
    }
    if ((code == "f" || code == "mut") && page.ownerUser()) {
        auto people = PeopleScreens::shared();
        if (!people) return nullptr;
        return people->friendsOfMember(page.ownerId(), page.ownerUser()->first_name.toString(), code == "mut");
    }
    if (code == "folu" && page.ownerUser()) {
        auto people = PeopleScreens::shared();
        return people ? people->followersScreen(page.ownerId()) : nullptr;
    }
    if (code == "a") {
        auto audio = AudioView::init();
        audio->isAdmin = admin;
        audio->setOwnerIdAndAlbumId(owner, TamorValue());
        return audio;
    }
    if (code == "v") {
        auto videos = VideoView::init();
        videos->isAdmin = admin;
        videos->setOwnerIdAndAlbumId(owner, nullptr);
        return videos;
    }
    if (code == "doc") {
        auto documents = DocsViewController::initWithOwnerId(owner);
        documents->isAdmin = admin;
        return documents;
    }
    return nullptr;
}

}  // namespace

void installProfile() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Wall, [] { return WallViewController::initForTabBar(); });
    WallViewController::Screens screens;
    screens.counter = counterScreen;
    screens.settings = [] { return SettingsView::init(); };
    WallViewController::setScreens(std::move(screens));
}

}  // namespace app
