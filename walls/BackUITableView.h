#pragma once
// A table that keeps one or two backdrop views in a fixed place among its cells: backGround1
// either just below the two topmost subviews (toFront), or at the very back with backGround2
// behind it.
#include <memory>

#include "platform/ui/TableView.h"

class BackUITableView : public ui::TableView {
public:
    using ui::TableView::TableView;

    std::shared_ptr<ui::View> backGround1;
    std::shared_ptr<ui::View> backGround2;
    bool toFront = false;

    void layoutSubviews() override;
};
