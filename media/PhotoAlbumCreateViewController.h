#pragma once
// The form that creates a photo album for the member or for a group the member administers: a
// name, a free-text description and a privacy level picked on a wheel. The service's new album
// goes to the delegate and the form closes; a refused or lost creation is shown to the member
// and the form stays open with what was typed. Main thread only.
#include <memory>

#include "SDK/model/TamorValue.h"
#include "media/PhotoAlbumCreateViewControllerDelegate.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"

class PhotoAlbumCreateViewController : public CContainerViewController,
                                       public ui::TableViewDataSource,
                                       public ui::TableViewDelegate,
                                       public ui::PickerViewDataSource,
                                       public ui::PickerViewDelegate,
                                       public ui::TextViewDelegate {
public:
    static std::shared_ptr<PhotoAlbumCreateViewController> create();
    ~PhotoAlbumCreateViewController() override;

    TamorValue gid;
    std::weak_ptr<PhotoAlbumCreateViewControllerDelegate> delegate;
    int privacyNum = 0;
    // A creation is under way (the overlay is up).
    bool creating = false;

    std::shared_ptr<ui::Button> BackButton, DoneButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::TableViewCell> nameCell, privacyCell, descriptionCell;
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::TextView> descriptionField;
    std::shared_ptr<ui::Label> descriptionFieldPlaceholder, avalibleLabel, privacyLabel;
    std::shared_ptr<ui::PickerView> privacyPicker;
    // The keyboard is up for the name or the description.
    bool isFieldEditing = false;
    // The keyboard's size as last announced; zero while it is down.
    ui::Size keyboardSize;
    // How much taller the keyboard is than the picker it stands in for.
    double exSpace = 0;
    // Set while the form turns: keyboard announcements then move nothing.
    bool ignoreKeyboard = false;

    // The text of privacy row i (a member has four levels, a group two).
    std::string privacyTitle(int row) const;
    void doneButtonClick();
    void BackButtonPressed();
    void photoAlbumDidCreated(const core::Notification& n);
    void keyboardWillShow(const core::Notification& n);
    void keyboardWillHide(const core::Notification& n);
    // The picker below the table, or out of view under the keyboard, for the orientation.
    void updateInterfaceForOrientation(core::Orientation o);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation) override { ignoreKeyboard = false; }
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 3; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override { return gid.empty() ? 4 : 2; }
    std::string pickerViewTitleForRowForComponent(ui::PickerView&, int row, int) override { return privacyTitle(row); }
    void pickerViewDidSelectRowInComponent(ui::PickerView&, int row, int) override;
    void textViewDidChange(ui::TextView&) override;

private:
    PhotoAlbumCreateViewController() = default;
    void showError(const std::string& message);
};
