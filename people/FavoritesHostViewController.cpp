#include "people/FavoritesHostViewController.h"

#include "people/FavoritesUsersViewController.h"
#include "people/PeopleHeader.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"

std::shared_ptr<FavoritesHostViewController> FavoritesHostViewController::init() {
    auto screen = std::shared_ptr<FavoritesHostViewController>(new FavoritesHostViewController());
    // The list starts loading with the screen, before its view exists.
    screen->favorites = FavoritesUsersViewController::create({0, 0, 320, 416});
    screen->favorites->setParentViewController(screen);
    return screen;
}

void FavoritesHostViewController::loadView() {
    CContainerViewController::loadView();
    std::weak_ptr<FavoritesHostViewController> weak =
        std::static_pointer_cast<FavoritesHostViewController>(shared_from_this());
    view()->setBackgroundColor(gfx::Color::white());
    const double top = core::Device::isTablet() ? 40 : 0;
    const ui::Rect b = view()->bounds();
    favorites->setFrame({0, top, b.width(), b.height() - top});
    favorites->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    view()->addSubview(favorites);
    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
}

void FavoritesHostViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    setTitleHeader(core::Strings::localized("Favorites"));
    navigationItem()->setHidesBackButton(true);
    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
}

void FavoritesHostViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
}

void FavoritesHostViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    if (!isViewLoaded()) return;
    ui::View::animateWithDurationAnimations(duration,
                                            [&] { people_header::layoutButton(*BackButton, people_header::Kind::Back, o); });
}

void FavoritesHostViewController::BackButtonPressed() {
    people_header::goBack(*this);
}
