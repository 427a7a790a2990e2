#pragma once
// The settings screen: the member's photo and name with a change-photo button, the logout
// button, and a grouped table of eight sections whose switches and rows keep their values in
// the user defaults under short keys that other subsystems read. Push do-not-disturb goes to
// the service; the two cache rows empty the image and the audio caches. Main thread only.
#include <memory>
#include <string>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TableView.h"
#include "shell/CContainerViewController.h"

// What the screen needs of subsystems built after the shell: the member's profile loaded
// again, the new profile photo uploaded, the audio cache emptied. Installed by the program.
class SettingsServices {
public:
    virtual ~SettingsServices() = default;
    virtual void loadUser(std::int64_t uid) = 0;
    virtual void setProfileImage(const std::string& path) = 0;
    virtual void cleanAudioCache() = 0;

    static void setShared(std::shared_ptr<SettingsServices> services);
    static std::shared_ptr<SettingsServices> shared();
};

class SettingsView : public CContainerViewController,
                     public ui::TableViewDataSource,
                     public ui::TableViewDelegate,
                     public ui::ActionSheetDelegate,
                     public ui::PickerViewDataSource,
                     public ui::PickerViewDelegate,
                     public ui::ImagePickerControllerDelegate {
public:
    // Sheet tags.
    enum SheetTag { kPhotoSheet = 1, kLogoutSheet = 2, kImageCacheSheet = 3, kPickerSheet = 4, kAudioCacheSheet = 5 };
    // Do-not-disturb lengths of the two push rows.
    static constexpr int kOneHour = 3600;
    static constexpr int kEightHours = 28800;
    static constexpr const char* kAvatarFilter = "10_49_49_aspfill";

    static std::shared_ptr<SettingsView> init();
    ~SettingsView() override;

    std::shared_ptr<ui::TableView> SettingsTable;
    std::shared_ptr<ui::View> TopView;
    std::shared_ptr<ui::ImageView> AvatarImage;
    std::shared_ptr<ui::Label> NameLabel;
    std::shared_ptr<ui::Button> ChangeAvatarButton;
    std::shared_ptr<ui::Button> LogoutButton;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::PickerView> valuePicker;
    std::shared_ptr<ui::PopoverController> valuePickerPopover;
    std::shared_ptr<ui::ActionSheet> valuePickerSheet;
    bool disablePush = false;

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidUnload() override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;

    void updateAvatar();
    void BackButtonPressed();
    void LogoutButtonClick();
    void ChangeAvatarButtonClick();
    void dismissActionSheet();
    // The value-changed action of every switch; the tag names the setting.
    void switchChange(int tag, bool on);

    int numberOfSectionsInTableView(ui::TableView&) override { return 8; }
    int tableViewNumberOfRowsInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForHeaderInSection(ui::TableView&, int section) override;
    std::string tableViewTitleForFooterInSection(ui::TableView&, int section) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;
    void tableViewDidSelectRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override;

    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int buttonIndex) override;

    int numberOfComponentsInPickerView(ui::PickerView&) override { return 1; }
    int pickerViewNumberOfRowsInComponent(ui::PickerView&, int) override { return 3; }
    std::string pickerViewTitleForRowForComponent(ui::PickerView&, int row, int) override;
    void pickerViewDidSelectRowInComponent(ui::PickerView&, int row, int) override;

    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const ui::ImagePickerMediaInfo&) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override;

    // The switch's state for a stored setting (inverted keys show the negation), and the key
    // and inversion of each tag.
    static bool switchStateForTag(int tag);
    static const char* keyForTag(int tag);
    static bool isInvertedTag(int tag);
    // Whether push is silenced now ("dnd" later than now).
    static bool pushSilenced();

protected:
    SettingsView() = default;

private:
    void mySelfDidLoaded(const core::Notification& n);
    void applyLayout(core::Orientation orientation, double duration);
    void setSilence(int seconds);
    void cancelSilence();
    void showQualityPicker(const ui::IndexPath& ip);
    void choosePhotoSource(ui::ImagePickerControllerSourceType source);
    void showSheet(const std::shared_ptr<ui::ActionSheet>& sheet, const ui::Rect& tabletRect,
                   const std::shared_ptr<ui::View>& tabletView);
    void emptyCache(bool audio);
    void dismissPicker(bool animated);

    std::shared_ptr<ui::ImagePickerController> imagePicker_;
    std::shared_ptr<ui::PopoverController> photoPopover_;
};
