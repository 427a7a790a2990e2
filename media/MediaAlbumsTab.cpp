#include "media/MediaAlbumsTab.h"

#include "SDK/api/TamorAPIController.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "shell/AudioScreens.h"
#include "shell/MainViewController.h"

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
    // The member's audio list opens from the left of the bar.
    auto audio = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    audio->setTitleForState(core::Strings::localized("AudioTitle"), ui::ControlStateNormal);
    audio->setFrame({0, 0, 70, 30});
    audio->setExclusiveTouch(true);
    audio->addTargetActionForControlEvents(
        [](ui::Control&, ui::ControlEvents) {
            auto screens = AudioScreens::shared();
            auto root = MainViewController::Instance();
            if (!screens || !root) return;
            if (auto list = screens->audioListScreen(TamorAPIController::Instance()->user_id, TamorValue(), false))
                root->pushViewControllerAnimated(list, true);
        },
        ui::ControlEventTouchUpInside);
    navItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(audio));
}

void MediaAlbumsTab::viewWillAppear(bool animated) {
    ContainerViewController::viewWillAppear(animated);
    if (albums) albums->viewWillAppear(animated);
}
