#include "app/ProfileOnStart.h"

#include "SDK/model/TamorGroup.h"
#include "audio/AudioView.h"
#include "media/PhotosAlbumsViewController.h"
#include "shell/ShellNeighbours.h"
#include "walls/WallViewController.h"

namespace app {
namespace {

// The counters whose screens are built; the others open nothing.
ui::ViewControllerPtr counterScreen(const std::string& code, WallViewController& page) {
    const TamorValue owner(page.ownerId());
    const bool admin = page.ownerGroup() && page.ownerGroup()->is_admin.toBool();
    if (code == "p") {
        auto albums = PhotosAlbumsViewController::initWithUid(owner);
        if (page.ownerGroup()) albums->isAdmin = admin;
        return albums;
    }
    if (code == "a") {
        auto audio = AudioView::init();
        audio->isAdmin = admin;
        audio->setOwnerIdAndAlbumId(owner, TamorValue());
        return audio;
    }
    return nullptr;
}

}  // namespace

void installProfile() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Wall, [] { return WallViewController::initForTabBar(); });
    WallViewController::Screens screens;
    screens.counter = counterScreen;
    WallViewController::setScreens(std::move(screens));
}

}  // namespace app
