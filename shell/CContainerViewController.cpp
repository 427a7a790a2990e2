#include "shell/CContainerViewController.h"

#include "shell/UIApplicationCustom.h"

void CContainerViewController::viewDidLoad() {
    if (UIApplicationCustom::iPadIdiom()) {
        auto v = view();
        headerBar_ = std::make_shared<CustomBackgroundNavigationBar>(ui::Rect{
            0, withoutOffset_ ? 0 : kHeaderBarOffset, v->bounds().width(), kHeaderBarHeight});
        headerBar_->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleBottomMargin);
        headerBar_->setBackgroundColor(gfx::Color::clear());
        v->addSubview(headerBar_);
        headerItem_ = std::make_shared<ui::NavigationItem>();
        headerBar_->setItemsAnimated({headerItem_}, false);
        headerBar_->setCustomBackgroundImage(gfx::Image::named("iPadJeansHeaderBar_Black_Land"));
    }
    ui::ViewController::viewDidLoad();
}

void CContainerViewController::setTitleHeader(const std::string& title) {
    if (!UIApplicationCustom::iPadIdiom()) {
        navigationItem()->setTitle(title);
        return;
    }
    if (!headerItem_) return;  // the view has not loaded yet: there is no header to show it
    auto label = std::make_shared<ui::Label>();
    label->setBackgroundColor(gfx::Color::clear());
    label->setFont(gfx::Font::boldSystemFont(20));
    label->setTextColor(gfx::Color::white());
    label->setShadowColor(gfx::Color::black(0.5));
    headerItem_->setTitleView(label);
    label->setText(title);
    label->sizeToFit();
}

void CContainerViewController::setTitleView(std::shared_ptr<ui::View> view) {
    if (!UIApplicationCustom::iPadIdiom()) return navigationItem()->setTitleView(std::move(view));
    if (headerItem_) headerItem_->setTitleView(std::move(view));
}

void CContainerViewController::setLeftBarButtonItemAnimated(ui::BarButtonItemPtr item, bool animated) {
    if (!UIApplicationCustom::iPadIdiom()) return navigationItem()->setLeftBarButtonItemAnimated(std::move(item), animated);
    if (headerItem_) headerItem_->setLeftBarButtonItemAnimated(std::move(item), animated);
}

void CContainerViewController::setRightBarButtonItemAnimated(ui::BarButtonItemPtr item, bool animated) {
    if (!UIApplicationCustom::iPadIdiom())
        return navigationItem()->setRightBarButtonItemAnimated(std::move(item), animated);
    if (headerItem_) headerItem_->setRightBarButtonItemAnimated(std::move(item), animated);
}
