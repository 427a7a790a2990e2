#pragma once
// The screen around one photo grid: the album's title, a back button and, for an album the
// member may upload into, a plus button that takes a photo from the camera or the photo library
// and uploads it into the album with the loading overlay showing its progress.
#include <memory>
#include <optional>
#include <string>

#include "SDK/model/TamorPhotoAlbum.h"
#include "media/PhotosView.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImagePickerController.h"
#include "shell/CContainerViewController.h"

class PhotosSelectViewController : public CContainerViewController,
                                   public ui::ActionSheetDelegate,
                                   public ui::ImagePickerControllerDelegate {
public:
    // al may be null (then the title is the plain "photos" one).
    static std::shared_ptr<PhotosSelectViewController> initWithAlbum(const std::shared_ptr<TamorPhotoAlbum>& al);
    ~PhotosSelectViewController() override;

    std::shared_ptr<TamorPhotoAlbum> al;
    std::shared_ptr<ui::Button> BackButton;
    std::shared_ptr<ui::Button> plusButton;
    std::shared_ptr<PhotosView> photosView;
    std::shared_ptr<ui::ImagePickerController> picker;
    // The file of the upload this screen started, removed when the upload ends.
    std::optional<std::string> uploadingFile;

    void setPhotosView(std::shared_ptr<PhotosView> grid);
    // The member's own album, a group album the member administers, or one open to uploads;
    // never a virtual album and never while picking.
    bool mayUpload() const;

    void BackButtonPressed();
    void plusButtonPressed();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    unsigned supportedInterfaceOrientations() override { return ui::InterfaceOrientationMaskAllButUpsideDown; }
    void willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    void actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) override;
    void imagePickerControllerDidFinishPickingMediaWithInfo(ui::ImagePickerController&,
                                                            const ui::ImagePickerMediaInfo& info) override;
    void imagePickerControllerDidCancel(ui::ImagePickerController&) override;

private:
    PhotosSelectViewController() = default;
    void uploadDidEnd();
};
