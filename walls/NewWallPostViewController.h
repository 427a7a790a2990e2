#pragma once
// The screen on which the member writes a new post for the wall of a member or a group: the
// text, a strip of attachments (new photos and videos from the image picker; the member's own
// photos, videos, tracks and documents from the pickers of the media and audio screens), the
// device's place on a small map, and the posting options. Sending uploads the new photos and
// videos one after another, then hands a local post to the contacts data layer, tells the
// delegate and closes. Main thread only.
//
// The screen is made with init, then given one owner (setOwnerUser or setOwnerGroup) and a
// delegate; the opener wraps it in a navigation controller and presents it (a popover on the
// tablet). Picked photos wait in the documents folder as "<guid>_full.jpg" and
// "<guid>_preview.jpg" until the post is handed over; a composer that closes without sending
// deletes them.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "messaging/UploadSequence.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/MapView.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"

class TamorAttachment;
class TamorAttachmentObject;
class TamorAudio;
class TamorDocument;
class TamorGroup;
class TamorPhoto;
class TamorPost;
class TamorUser;
class TamorVideo;

class NewWallPostViewControllerDelegate {
public:
    virtual ~NewWallPostViewControllerDelegate() = default;
    // The local post just handed over (it has no service id yet).
    virtual void postDidSended(const std::shared_ptr<TamorPost>& post) = 0;
    virtual void wallPostWillDismiss() = 0;
};

class NewWallPostViewController : public CContainerViewController,
                                  public ui::TextViewDelegate,
                                  public ui::MapViewDelegate,
                                  public ui::ActionSheetDelegate,
                                  public ui::AlertViewDelegate,
                                  public ui::ImagePickerControllerDelegate,
                                  public ui::PopoverControllerDelegate,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate {
public:
    static constexpr int kCancelPostAlert = 13;
    static constexpr int kAddSheet = 1, kPhotoSheet = 2, kMoreSheet = 3;
    static constexpr double kTile = 90;
    static constexpr int kRemovingTag = -1;

    // Where the strip's tiles go: n attachments and the add tile, C columns of 90-point tiles.
    struct StripGrid {
        int columns = 3, rows = 1, used = 1;
        double rowGap = 8, columnGap = 0, left = 10;
        ui::Size content;
        ui::Rect tile(int i) const;
    };
    static StripGrid stripGrid(int attachments, ui::Size strip, bool fourColumns);
    // The text as posted: trimmed, runs of line feeds cut to two, runs of spaces to one.
    static std::string postText(const std::string& text);

    static std::shared_ptr<NewWallPostViewController> init();
    ~NewWallPostViewController() override;

    // --- State
    std::vector<std::shared_ptr<TamorAttachmentObject>> attachments;
    std::vector<std::shared_ptr<TamorAttachment>> attachmentsObjects;
    bool onlyFriends = false;
    bool exportToTwitter = false;
    bool postFromGroup = false;
    bool postFromGroupSign = false;
    std::shared_ptr<TamorUser> ownerUser;
    std::shared_ptr<TamorGroup> ownerGroup;
    std::optional<double> lt, ln;
    // Nullopt until a send with attachments starts.
    std::optional<std::string> attachString;
    std::weak_ptr<NewWallPostViewControllerDelegate> delegate;
    std::shared_ptr<ui::AlertView> cancelAlert;
    bool sending = false;
    UploadSequence uploads;
    std::shared_ptr<ui::PopoverController> popover;
    // The key every upload of this composer carries, so that only its own answers count.
    const std::string& guid() const { return guid_; }

    void setOwnerUser(const std::shared_ptr<TamorUser>& user) { ownerUser = user; }
    void setOwnerGroup(const std::shared_ptr<TamorGroup>& group) { ownerGroup = group; }

    // --- Outlets
    std::shared_ptr<ui::View> AttachButtonsView, MapView, AttachView, UploadingView;
    std::shared_ptr<ui::Button> CancelButton, SendButton, MapButton, SettingsButton, CameraButton, PlusButton;
    std::shared_ptr<ui::Label> MapViewLabel, UploadingLabel;
    std::shared_ptr<ui::TableView> AttachTable;
    std::shared_ptr<ui::ScrollView> AttachScroll;
    std::shared_ptr<ui::MapView> Map;
    std::shared_ptr<ui::TextView> MessageField;
    std::shared_ptr<ui::Switch> MapViewSwitch;
    std::shared_ptr<ui::ImageView> AttachBackground;
    std::shared_ptr<ui::ProgressView> UploadingProgress;
    std::shared_ptr<ui::ImageView> AttachArrow, AttachArrowDark, AttachArrowMap, AttachArrowMapDark,
        AttachArrowSettings, AttachArrowSettingsDark;

    // --- Attachments (NewWallPostViewControllerAttachments.cpp)
    void didSelectAudio(const std::shared_ptr<TamorAudio>& audio);
    void didSelectVideo(const std::shared_ptr<TamorVideo>& video);
    void didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo);
    void didSelectDoc(const std::shared_ptr<TamorDocument>& doc);
    void updateAttachScrollForInterfaceOrientation(bool animated, core::Orientation o);
    void deleteButtonClick(ui::Button& button);
    void PhotoButtonClick();
    void PlusButtonClick();
    void openAddSheet();
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController& picker,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController& picker) override;
    void popoverControllerDidDismissPopover(ui::PopoverController& p) override;
    void actionSheetWillDismissWithButtonIndex(ui::ActionSheet& sheet, int index) override;

    // --- Sending (NewWallPostViewControllerSending.cpp)
    void SendButtonPressed();
    void uploadAttachment();
    void imageDidUploaded(const core::Notification& n);
    void videoDidUploaded(const core::Notification& n);
    void photoWallUploadingProgressChanged(const core::Notification& n);
    void addNonUploadAttachments();
    void sendMessage();

    // --- Screen (NewWallPostViewController.cpp)
    void cancelButtonPressed();
    void MapButtonClick();
    void SettingsButtonClick();
    void MapSwitcherChanged();
    void switchChange(ui::Switch& s);
    void popoverTryDismiss(const core::Notification& n);
    void keyboardDidShow(const core::Notification& n);
    // Send is offered when there is an attachment or text beyond spaces and line feeds.
    void updateSendButton();
    // Takes the screen away (the popover on the tablet, the modal screen on the phone).
    void dismiss();
    // Asks parent to take the screen away, again after a transition that refuses it.
    static void dismissFrom(const std::shared_ptr<ui::ViewController>& parent, int attempts);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillUnload() override;
    void viewWillAppear(bool animated) override;
    void viewDidLayoutSubviews() override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;

    void textViewDidBeginEditing(ui::TextView&) override;
    void textViewDidEndEditing(ui::TextView&) override;
    void textViewDidChange(ui::TextView&) override;
    void mapViewDidUpdateUserLocation(ui::MapView& map, ui::Coordinate location) override;
    // The place could not be found: said so, and the place switch goes off for later composers too.
    void mapViewDidFailToLocateUserWithError(ui::MapView& map, const std::string& description) override;
    void alertViewDidDismissWithButtonIndex(ui::AlertView& alert, int index) override;

    int tableViewNumberOfRowsInSection(ui::TableView&, int) override;
    ui::TableViewCellPtr tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;
    double tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return 44; }
    bool tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath&) override { return false; }
    void tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) override;

private:
    NewWallPostViewController() = default;
    std::shared_ptr<NewWallPostViewController> me();
    void layoutForOrientation(core::Orientation o);
    // The panel table: which panel shows and the buttons' pictures.
    enum class Panel { None, Strip, Place, Options };
    void showPanel(Panel panel, bool animated);
    void setMapButtonBySwitch();
    void setSettingsButtonActive(bool active);
    void attachmentAdded();
    std::shared_ptr<ui::View> buildTile(int index);
    std::shared_ptr<ui::View> buildAddTile();
    void uploadFailed();
    void setInputsEnabled(bool on);
    void deletePickedFiles();
    void showAlert(const std::string& message);

    std::string guid_;
    // The composer went away by a confirmed cancel: no upload answer counts any more.
    bool closed_ = false;
    bool handedOver_ = false;
};
