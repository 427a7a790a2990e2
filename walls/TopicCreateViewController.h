#pragma once
// The form that starts a topic on a community's board: a title line and a first message. Done
// checks that both have text, asks the service to make the topic under the loading overlay and
// waits: the topic made goes to the delegate and the form closes; a refusal shows an alert and
// keeps both texts. The form acts only on the answer to its own request, so two forms (or a
// topic added elsewhere) never take each other's topic. Pushed on the phone, in a 320 x 480
// popover on the tablet. Main thread only.
#include <cstdint>
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"
#include "walls/TopicDelegates.h"

class TopicCreateViewController : public CContainerViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  public ui::TextViewDelegate {
public:
    static constexpr double kNameRowHeight = 44;
    static constexpr double kDescriptionRowHeight = 134;

    static std::shared_ptr<TopicCreateViewController> init();
    ~TopicCreateViewController() override;

    std::int64_t parentGid = 0;
    std::weak_ptr<TopicCreateViewControllerDelegate> delegate;
    std::string guid;
    bool isFieldEditing = false;
    double exSpace = 0;
    bool ignoreKeyboard = false;
    ui::Size keyboardSize;
    // The form's request is out and its answer not yet in.
    bool sending = false;

    std::shared_ptr<ui::Button> BackButton, DoneButton;
    std::shared_ptr<ui::TableView> table;
    std::shared_ptr<ui::TableViewCell> nameCell, descriptionCell;
    std::shared_ptr<ui::TextField> nameField;
    std::shared_ptr<ui::TextView> descriptionField;
    std::shared_ptr<ui::Label> descriptionFieldPlaceholder;

    void doneButtonClick();
    void BackButtonPressed();
    void groupTopicDidAdded(const core::Notification& n);
    void keyboardWillShow(const core::Notification& n);
    void keyboardWillBeHidden(const core::Notification& n);
    void updateInterfaceForOrientation(core::Orientation o);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    unsigned supportedInterfaceOrientations() override;
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void didRotateFromInterfaceOrientation(core::Orientation) override { ignoreKeyboard = false; }

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override { return 2; }
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) override;
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    void textViewDidChange(ui::TextView& view) override;

private:
    TopicCreateViewController() = default;
    void showError(const char* key);
};
