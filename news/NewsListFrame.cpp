#include "news/NewsListFrame.h"

#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "shell/CContainerViewController.h"
#include "views/UIButtonCustom.h"

namespace news_list {

std::shared_ptr<ui::TableView> makeTable(ui::View& root, const std::shared_ptr<ui::TableViewDataSource>& source,
                                         const std::shared_ptr<ui::TableViewDelegate>& delegate) {
    const ui::Rect bounds = root.bounds();
    auto table = std::make_shared<ui::TableView>(ui::Rect{0, 0, bounds.width(), bounds.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(source);
    table->setDelegate(delegate);
    root.addSubview(table);
    return table;
}

std::shared_ptr<ui::Button> makeBackButton(std::function<void()> action) {
    auto button = std::make_shared<ui::Button>();
    button->setFrame({0, 0, 60, 30});
    button->addTargetActionForControlEvents([action = std::move(action)](ui::Control&, ui::ControlEvents) { action(); },
                                            ui::ControlEventTouchUpInside);
    return button;
}

void showBackButton(CContainerViewController& screen, const std::shared_ptr<ui::Button>& back) {
    back->setTitleForState(core::Strings::localized("Back"), ui::ControlStateNormal);
    updateSizeForTitle(*back, true);
    screen.setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(back), false);
}

void layoutBackAndTable(ui::Button& back, ui::TableView& table, const ui::View& root, core::Orientation o) {
    const bool tablet = core::Device::isTablet();
    const bool low = !tablet && core::isLandscape(o);
    ui::Rect f = back.frame();
    f.size.height = low ? 24 : 30;
    back.setFrame(f);
    back.setBackgroundImageForState(gfx::Image::named(low ? "Header_Back_Landscape" : "Header_Back").stretchable(15, 10),
                                    ui::ControlStateNormal);
    if (tablet) table.setFrame({0, 40, root.bounds().width(), root.bounds().height() - 40});
}

}  // namespace news_list
