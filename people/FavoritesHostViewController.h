#pragma once
// The screen that shows the favourite members: a title, a back button and the favourites
// view filling the rest. Main thread only.
#include <memory>

#include "platform/ui/Button.h"
#include "shell/CContainerViewController.h"

class FavoritesUsersViewController;

class FavoritesHostViewController : public CContainerViewController {
public:
    static std::shared_ptr<FavoritesHostViewController> init();

    std::shared_ptr<FavoritesUsersViewController> favorites;
    std::shared_ptr<ui::Button> BackButton;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return 26; }
    void BackButtonPressed();

private:
    FavoritesHostViewController() = default;
};
