#pragma once
// The login and registration forms: a table of one-line text fields described by a data
// delegate. The table keeps the values itself (fieldValues), so they survive scrolling and
// cell reuse; a grey placeholder label shows while a field is empty; masked fields show dots.
// On the phone (needUp) the table shrinks above the keyboard while a field is edited.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "shell/UITextFieldSecure.h"
#include "shell/UITextFieldTableDelegate.h"

class UITextFieldTable : public ui::TableView,
                         public ui::TableViewDataSource,
                         public ui::TableViewDelegate,
                         public ui::TextFieldDelegate {
public:
    using ui::TableView::TableView;
    ~UITextFieldTable() override;

    std::vector<std::string> fieldValues;
    std::weak_ptr<UITextFieldTableDelegate> dataDelegate;
    float initialHeight = 0;
    std::shared_ptr<UITextFieldSecure> editingField;
    bool needUp = false;

    // Takes the first values from the data delegate, becomes its own data source and delegate,
    // observes the keyboard hiding (once) and reloads the rows. The screens call it when they
    // load and appear, and when the form changes.
    void initElement();
    // The stored value, none for an index outside the fields. A value being typed is stored
    // when its editing ends: call doneEditing first.
    std::optional<std::string> getFieldValue(int index) const;
    void doneEditing();

    void layoutSubviews() override;

    // Data source and table delegate.
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    // Field delegate.
    void textFieldDidBeginEditing(ui::TextField&) override;
    void textFieldDidEndEditing(ui::TextField&) override;
    bool textFieldShouldChangeCharactersInRangeReplacementString(ui::TextField&, core::utf16::Range,
                                                                 const std::string&) override;
    bool textFieldShouldReturn(ui::TextField&) override;

private:
    void keyboardWillHide();
    void setHeightAnimated(double height);
};
