#pragma once
// The data source and delegate of a list whose rows are never edited: no row offers delete,
// by swipe or in editing mode. Lists of people and communities that only open what is tapped
// derive from it in place of the two interfaces.
#include "platform/ui/TableView.h"

class ReadOnlyTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    ui::TableViewCellEditingStyle tableViewEditingStyleForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override {
        return ui::TableViewCellEditingStyle::None;
    }
};
