#include "media/ListScreen.h"

#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "shell/CContainerViewController.h"
#include "views/UIButtonCustom.h"

namespace list_screen {

std::shared_ptr<ui::TableView> loadTableView(ui::ViewController& screen) {
    auto root = std::make_shared<ui::View>(ui::Screen::mainScreen().bounds());
    root->setBackgroundColor(gfx::Color::white());
    auto table = std::make_shared<ui::TableView>(root->bounds());
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setExclusiveTouch(true);
    root->addSubview(table);
    screen.setView(root);
    return table;
}

std::shared_ptr<ui::Button> headerButton(const std::string& title, header_button::Kind kind, std::function<void()> action) {
    return header_button::make(title, kind, std::move(action));
}

void layoutHeaderButtons(ui::Button* back, ui::Button* plus) {
    const core::Orientation o = ui::Application::sharedApplication().statusBarOrientation();
    if (back) header_button::layout(*back, header_button::Kind::Back, o);
    if (plus) header_button::layout(*plus, header_button::Kind::Plain, o);
}

std::shared_ptr<ui::SearchBar> searchHeader(ui::TableView& table, std::weak_ptr<ui::SearchBarDelegate> delegate) {
    auto bar = std::make_shared<ui::SearchBar>(ui::Rect{0, 0, table.bounds().width(), 44});
    bar->setPlaceholder(core::Strings::localized("Search"));
    bar->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    bar->setDelegate(std::move(delegate));
    table.setTableHeaderView(bar);
    return bar;
}

std::shared_ptr<PullToRefreshView> pullToRefresh(ui::TableView& table) {
    auto view = PullToRefreshView::initWithType(PullToRefreshView::TypeDown);
    view->placeAboveContentOf(table);
    return view;
}

bool isStackBottom(const ui::ViewController& screen) {
    auto navigation = screen.navigationController();
    if (!navigation || navigation->viewControllers().empty()) return false;
    return navigation->viewControllers().front().get() == &screen;
}

void showBackButton(CContainerViewController& screen, const std::shared_ptr<ui::Button>& back) {
    back->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*back, true);
    if (!isStackBottom(screen)) screen.setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(back), false);
}

void fitBelowHeaderBar(CContainerViewController& screen, ui::TableView& table) {
    if (!core::Device::isTablet() || !screen.headerBar() || screen.headerBar()->isHidden()) return;
    const double top = screen.withoutOffset() ? 44 : 40;
    const ui::Rect bounds = screen.view()->bounds();
    table.setFrame({0, top, bounds.width(), bounds.height() - top});
}

void clearSearch(ui::SearchBar& bar) {
    bar.textField()->resignFirstResponder();
    bar.setText("");
}

void detach(ui::TableView* table, ui::SearchBar* searchBar) {
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (searchBar) searchBar->setDelegate(std::weak_ptr<ui::SearchBarDelegate>());
}

}  // namespace list_screen
