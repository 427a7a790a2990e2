#pragma once
// The Media tab: the signed-in member's audio list, videos and photo albums, one at a time,
// switched by a three-segment control in the title bar. Beside it the player button (audio,
// once the shared player has a play list) or a plus button: on the videos segment it uploads a
// video taken or chosen by the member, on the albums segment it is the albums list's create
// button. The three lists are made once and keep their state across switches. Main thread only.
#include <memory>

#include "media/PhotosAlbumsViewController.h"
#include "media/VideoView.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "shell/ContainerViewController.h"
#include "shell/ScreenRoles.h"
#include "views/UISegmentedControlMy.h"

class MediaViewController : public ContainerViewController,
                            public ui::ActionSheetDelegate,
                            public ui::ImagePickerControllerDelegate,
                            public SegmentedTabScreen {
public:
    static std::shared_ptr<MediaViewController> init();
    ~MediaViewController() override;

    ui::ViewControllerPtr view1;  // the audio list, as the program's audio screens make it
    std::shared_ptr<VideoView> view2;
    std::shared_ptr<PhotosAlbumsViewController> view3;
    std::shared_ptr<ui::View> BarView;
    std::shared_ptr<UISegmentedControlMy> BarViewSegment;
    std::shared_ptr<ui::View> playerButtonView;
    std::shared_ptr<ui::Button> playerButton;
    std::shared_ptr<ui::Button> plusButton;
    // Every right item is this wide, so the segments stand still between the tabs and always
    // have their room beside it.
    static constexpr double kRightItemWidth = 40;
    // Holds the albums list's own + as the right item of the photos segment.
    std::shared_ptr<ui::View> albumsPlusView;
    std::shared_ptr<ui::ImagePickerController> picker;
    int prevTabNum = 0;
    bool uploading = false;

    void selectTab();
    // The tablet menu's audio, videos and photos rows.
    void setSelectedSegmentIndex(int index) override {
        view();
        BarViewSegment->setSelectedSegmentIndex(index);
    }
    void closeSearch() override;
    void playerButtonClicked();
    void plusButtonPressed();
    void deleteRow();
    void mediaInitialized();
    void videoDidUploaded(const core::Notification& n);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override;

private:
    MediaViewController() = default;
    // The frame of an embedded list in the tab's view.
    ui::Rect childFrame();
    void setRightItem(const std::shared_ptr<ui::View>& view, bool animated);
    void embed(const ui::ViewControllerPtr& child);
};
