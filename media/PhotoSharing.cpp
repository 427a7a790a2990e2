#include "media/PhotoSharing.h"

#include "media/ImageViewer.h"
#include "platform/core/Device.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Pasteboard.h"
#include "shell/MainViewController.h"
#include "shell/PeopleScreens.h"
#include "shell/iPadMainViewController.h"

namespace photo_sharing {

void forwardInMessage(const std::shared_ptr<TamorPhoto>& photo, const ui::ViewControllerPtr& from) {
    auto people = PeopleScreens::shared();
    if (!photo || !people) return;
    PeopleScreens::Forwarded item;
    item.photo = photo;
    auto picker = people->forwardPicker(item);
    if (!picker) return;
    if (core::Device::isTablet()) {
        // The viewer covers the panes; the picker opens beside the one it was opened from.
        std::shared_ptr<ui::View> fromView;
        if (auto viewer = std::dynamic_pointer_cast<ImageViewer>(from)) fromView = viewer->showFromView.lock();
        if (fromView) iPadMainViewController::pushViewControllerBySearchingFromView(picker, fromView);
        else iPadMainViewController::pushViewControllerFromLastController(picker);
        return;
    }
    std::shared_ptr<ui::NavigationController> navigation = from ? from->navigationController() : nullptr;
    if (!navigation) navigation = MainViewController::Instance();
    if (navigation) navigation->pushViewControllerAnimated(picker, true);
}

void copyLink(const std::string& url) {
    if (!url.empty()) ui::Pasteboard::generalPasteboard().setString(url);
}

}  // namespace photo_sharing
