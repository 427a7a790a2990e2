#include "media/MediaAlbumsTab.h"

#include "SDK/api/TamorAPIController.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"

std::shared_ptr<MediaAlbumsTab> MediaAlbumsTab::create() {
    std::shared_ptr<MediaAlbumsTab> tab(new MediaAlbumsTab());
    const std::string title = core::Strings::localized("Media Caption");
    tab->setTabBarItem(std::make_shared<ui::TabBarItem>(title, gfx::Image::named("DockMedia"), 3));
    tab->navBar()->setTag(6);
    tab->navItem()->setTitle(title);
    return tab;
}

void MediaAlbumsTab::loadView() {
    albums = PhotosAlbumsViewController::initWithUid(TamorAPIController::Instance()->user_id);
    addChildViewController(albums);
    setView(albums->view());
    albums->didMoveToParentViewController(this);
    // The tab's bar stands in for the list's own: its create button goes there.
    if (auto plus = albums->navigationItem()->rightBarButtonItem()) navItem()->setRightBarButtonItem(plus);
}

void MediaAlbumsTab::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    if (albums) albums->viewWillAppear(animated);
}
