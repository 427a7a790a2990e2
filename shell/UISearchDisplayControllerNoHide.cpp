#include "shell/UISearchDisplayControllerNoHide.h"

#include "platform/ui/NavigationController.h"

std::shared_ptr<UISearchDisplayControllerNoHide> UISearchDisplayControllerNoHide::initWithSearchBarContentsController(
    const ui::SearchBarPtr& bar, const ui::ViewControllerPtr& contents) {
    auto sdc = std::shared_ptr<UISearchDisplayControllerNoHide>(new UISearchDisplayControllerNoHide());
    setUp(sdc, bar, contents);
    return sdc;
}

void UISearchDisplayControllerNoHide::setActiveAnimated(bool active, bool animated) {
    if (active == isActive()) return;
    auto contents = searchContentsController();
    auto nav = contents ? contents->navigationController() : nullptr;
    if (nav) nav->setNavigationBarHiddenAnimated(true, false);
    ui::SearchDisplayController::setActiveAnimated(active, animated);
    if (nav) nav->setNavigationBarHiddenAnimated(false, false);
    if (active)
        searchBar()->textField()->becomeFirstResponder();
    else
        searchBar()->textField()->resignFirstResponder();
}
