// The post composer: opened from the write bar of the member's own page, with a line of text,
// two new photos and a track in its strip (over the page on the phone, in a popover beside the
// write bar on the tablet). It closes without posting, so the wall stays as the other steps show
// it, and the tab that was showing before is shown again.
#include <memory>

#include "app/tour/TourScreens.h"
#include "app/tour/TourStep.h"
#include "app/tour/TourSteps.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverController.h"
#include "shell/MainViewController.h"
#include "shell/MyUITabBarController.h"
#include "shell/iPadMainViewController.h"
#include "walls/NewWallPostViewController.h"
#include "walls/WallViewController.h"

namespace tour {
namespace {

int tabBefore = -1;
constexpr const char* kTrack = "Как в кино";  // the newest of the member's tracks

std::shared_ptr<NewWallPostViewController> openComposer() {
    ui::ViewControllerPtr shown;
    if (auto phone = MainViewController::Instance()) shown = phone->presentedViewController();
    if (auto tablet = iPadMainViewController::Instance(); tablet && tablet->popover() && tablet->popover()->isPopoverVisible())
        shown = tablet->popover()->contentViewController();
    auto wrapper = std::dynamic_pointer_cast<ui::NavigationController>(shown);
    return wrapper ? std::dynamic_pointer_cast<NewWallPostViewController>(wrapper->topViewController()) : nullptr;
}

// A picked photo as the library hands it over: a sky over the sea at dusk.
ui::ImagePickerMediaInfo photo(const gfx::Color& sky, const gfx::Color& sea) {
    gfx::Context c({320, 240});
    c.setFillColor(sky);
    c.fillRect({0, 0, 320, 150});
    c.setFillColor(sea);
    c.fillRect({0, 150, 320, 90});
    c.setFillColor(gfx::Color::rgb255(250, 214, 120));
    c.fillRect({200, 100, 40, 40});
    return {ui::kMediaTypeImage, c.makeImage(), {}, {}};
}

}  // namespace

std::vector<Step> wallComposerSteps() {
    Step composer;
    composer.name = "wall-composer";
    composer.play = [](Driver& d) {
        backToMain(d, 3);
        if (auto root = MainViewController::Instance(); root && root->tabBar()) tabBefore = root->tabBar()->selectedIndex();
        if (!showMainTab(d, "WallDock")) return false;
        if (!waitForWallPage(d)) return false;
        auto page = std::dynamic_pointer_cast<WallViewController>(frontScreen());
        if (!page) page = std::dynamic_pointer_cast<WallViewController>(mainScreen(ShellNeighbours::Tab::Wall));
        if (!page || !showPageWall(d, *page)) return false;
        d.wait(0.8);
        if (!d.tap(core::Strings::localized("WriteWallMy"))) return false;
        d.wait(0.8);
        auto screen = openComposer();
        if (!screen || !screen->MessageField) return false;
        if (!d.type("Two views of the harbour at dusk")) return false;
        auto picker = std::make_shared<ui::ImagePickerController>();
        screen->imagePickerControllerDidFinishPickingMediaWithInfo(
            *picker, photo(gfx::Color::rgb255(236, 150, 110), gfx::Color::rgb255(40, 70, 120)));
        screen->imagePickerControllerDidFinishPickingMediaWithInfo(
            *picker, photo(gfx::Color::rgb255(120, 160, 210), gfx::Color::rgb255(30, 110, 120)));
        // The bar's + offers the other sources; the member's newest track is picked.
        if (!tapView(d, screen->PlusButton.get())) return false;
        d.wait(0.4);
        if (!d.tap(core::Strings::localized("FromAudio")) || !d.waitForView(kTrack, 15)) return false;
        d.wait(0.5);
        if (!d.tap(kTrack)) return false;
        d.wait(0.8);
        if (openComposer() != screen) return false;
        return screen->attachments.size() == 3 && screen->SendButton->isEnabled();
    };
    composer.reset = [](Driver& d) {
        // Closed without posting, as the member confirms: the picked photos' files go with it.
        if (auto screen = openComposer()) {
            if (!tapView(d, screen->CancelButton.get())) return false;
            d.wait(0.4);
            if (d.waitForView(core::Strings::localized("Yes"), 2) && !d.tap(core::Strings::localized("Yes"))) return false;
            d.wait(0.8);
        }
        if (auto root = MainViewController::Instance(); root && root->tabBar() && tabBefore >= 0) {
            // The tab by its title in the bar.
            const auto& items = root->tabBar()->viewControllers();
            const auto index = static_cast<std::size_t>(tabBefore);
            if (index >= items.size() || !items[index] || !d.tap(items[index]->tabBarItem()->title())) return false;
        }
        d.wait(0.4);
        return !openComposer();
    };
    return {composer};
}

}  // namespace tour
