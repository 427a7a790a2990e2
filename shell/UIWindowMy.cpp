#include "shell/UIWindowMy.h"

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"

namespace {
// At the left of the status bar, where the platform's own indicator sat.
const ui::Rect kNetworkActivityFrame{6, 2, 16, 16};
}  // namespace

UIWindowMy::UIWindowMy() : UIWindowMy(ui::Screen::mainScreen().boundsForInterfaceOrientation()) {}

UIWindowMy::UIWindowMy(const ui::Rect& frame) : ui::Window(frame) {
    networkActivity_ = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::White);
    networkActivity_->setFrame(kNetworkActivityFrame);
    networkActivity_->setUserInteractionEnabled(false);
    networkActivity_->setHidesWhenStopped(true);
    // Joins the window at its first layout (a view gets no subviews before it is owned).
    core::NotificationCenter::defaultCenter().addObserver(
        this, ui::kApplicationNetworkActivityIndicatorDidChangeNotification,
        [this](const core::Notification&) { networkActivityChanged(); });
    setNeedsLayout();
}

UIWindowMy::~UIWindowMy() { core::NotificationCenter::defaultCenter().removeObserver(this); }

void UIWindowMy::remoteControlReceivedWithEvent(const std::shared_ptr<core::Object>& event) {
    core::NotificationCenter::defaultCenter().post(kMediaEventNotification, event);
}

void UIWindowMy::networkActivityChanged() {
    if (networkActivity_->superview().get() != this) addSubview(networkActivity_);
    if (ui::Application::sharedApplication().isNetworkActivityIndicatorVisible())
        networkActivity_->startAnimating();
    else
        networkActivity_->stopAnimating();
    bringSubviewToFront(networkActivity_.get());
}

void UIWindowMy::layoutSubviews() {
    ui::Window::layoutSubviews();
    // Over the root, which the window may have added after the indicator.
    networkActivityChanged();
}
