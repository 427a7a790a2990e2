#pragma once
// The frame of the news tab's plain list screens (the feedback's people, the news search): the
// table filling the view without separators, and the Back button of their header, drawn on
// the header art, 24 points high on the phone in landscape and else 30. Main thread only.
#include <functional>
#include <memory>

#include "platform/core/Device.h"
#include "platform/ui/Button.h"
#include "platform/ui/TableView.h"

class CContainerViewController;

namespace news_list {

std::shared_ptr<ui::TableView> makeTable(ui::View& root, const std::shared_ptr<ui::TableViewDataSource>& source,
                                         const std::shared_ptr<ui::TableViewDelegate>& delegate);
std::shared_ptr<ui::Button> makeBackButton(std::function<void()> action);
// Titles the button "Back", sizes it to the title and puts it at the header's left.
void showBackButton(CContainerViewController& screen, const std::shared_ptr<ui::Button>& back);
// The button's height and art for the orientation; on the tablet the table below the pane's
// 40-point header.
void layoutBackAndTable(ui::Button& back, ui::TableView& table, const ui::View& root, core::Orientation o);

}  // namespace news_list
