#pragma once
// A search display controller whose activation leaves the owning screen's navigation bar where
// it is (the platform's would slide it away), and moves the keyboard focus to the search bar
// on activation and away from it on deactivation.
#include <memory>

#include "platform/ui/SearchDisplayController.h"

class UISearchDisplayControllerNoHide : public ui::SearchDisplayController {
public:
    static std::shared_ptr<UISearchDisplayControllerNoHide> initWithSearchBarContentsController(
        const ui::SearchBarPtr& bar, const ui::ViewControllerPtr& contents);

    // Nothing when the state is already the asked one.
    void setActiveAnimated(bool active, bool animated) override;

private:
    UISearchDisplayControllerNoHide() = default;
};
