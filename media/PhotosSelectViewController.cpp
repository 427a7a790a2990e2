#include "media/PhotosSelectViewController.h"

#include <filesystem>

#include "SDK/api/TamorAPIController.h"
#include "SDK/util/TamorUtilities.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "views/HeaderButton.h"
#include "views/ImagePickerSource.h"
#include "views/LoadingView.h"


std::shared_ptr<PhotosSelectViewController> PhotosSelectViewController::initWithAlbum(
    const std::shared_ptr<TamorPhotoAlbum>& al) {
    std::shared_ptr<PhotosSelectViewController> screen(new PhotosSelectViewController());
    screen->al = al;
    screen->setContentSizeForViewInPopover({480, 480});
    std::weak_ptr<PhotosSelectViewController> weak = std::static_pointer_cast<PhotosSelectViewController>(screen->self());
    // Whichever upload this screen started, its end removes the file written for it.
    core::NotificationCenter::defaultCenter().addObserver(screen.get(), kPhotoAlbumDidFinishUploading,
                                                          [weak](const core::Notification&) {
                                                              if (auto s = weak.lock()) s->uploadDidEnd();
                                                          });
    return screen;
}

PhotosSelectViewController::~PhotosSelectViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    if (photosView) photosView->parentViewController.reset();
}

void PhotosSelectViewController::setPhotosView(std::shared_ptr<PhotosView> grid) {
    photosView = std::move(grid);
    photosView->parentViewController = std::static_pointer_cast<ui::ViewController>(self());
}

bool PhotosSelectViewController::mayUpload() const {
    if (!al || !photosView || !photosView->delegate.expired() || al->aid.toInt64() <= 0) return false;
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    return al->owner_id.toInt64() == me || photosView->isAdmin || al->can_upload.toBool();
}

void PhotosSelectViewController::loadView() {
    if (!photosView) setPhotosView(PhotosView::create(ui::Screen::mainScreen().bounds()));
    setView(photosView);
    std::weak_ptr<PhotosSelectViewController> weak = std::static_pointer_cast<PhotosSelectViewController>(self());
    BackButton = header_button::make(core::Strings::localized("Back"), header_button::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    plusButton = header_button::make("+", header_button::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->plusButtonPressed();
    });
}

void PhotosSelectViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    setLeftBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(BackButton), false);
    navigationItem()->setHidesBackButton(true);
    setTitleHeader(al ? al->title.toString() : core::Strings::localized("PhotoTitle"));
    if (mayUpload()) setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(plusButton), false);
    willRotateToInterfaceOrientationDuration(core::Device::orientation(), 0);
    photosView->table->reloadData();
}

void PhotosSelectViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        header_button::layout(*BackButton, header_button::Kind::Back, o);
        header_button::layout(*plusButton, header_button::Kind::Plain, o);
    });
    if (core::Device::isTablet()) {
        const double top = withoutOffset() ? 44 : 40;
        photosView->table->setFrame({0, top, photosView->bounds().width(), photosView->bounds().height() - top});
    }
    photosView->setOrientation(o);
}

void PhotosSelectViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

void PhotosSelectViewController::plusButtonPressed() {
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<PhotosSelectViewController>(self()), core::Strings::localized("Cancel"), "",
        std::vector<std::string>{core::Strings::localized("FromCamera"), core::Strings::localized("FromLibrary")});
    if (core::Device::isTablet()) sheet->showFromRectInViewAnimated(plusButton->frame(), photosView, true);
    else sheet->showInView(view());
}

void PhotosSelectViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet&, int index) {
    const auto source = imagePickerSourceForButton(index);
    if (!source) return;
    picker = std::make_shared<ui::ImagePickerController>();
    picker->setSourceType(*source);
    picker->setDelegate(std::static_pointer_cast<PhotosSelectViewController>(self()));
    presentViewControllerAnimatedCompletion(picker, true);
}

void PhotosSelectViewController::imagePickerControllerDidFinishPickingMediaWithInfo(
    ui::ImagePickerController&, const ui::ImagePickerMediaInfo& info) {
    dismissViewControllerAnimatedCompletion(true);
    picker.reset();
    std::string error;
    const std::string bytes = info.originalImage.encodeJPEG(1.0, &error);
    const std::string path =
        MainViewController::defaultDocumentsPath() + "/" + TamorUtilities::generateGUID() + "_full.jpg";
    if (bytes.empty() || core::writeFileAtomically(path, bytes, 0600)) {
        core::logWarning("album upload: the picked photo could not be written: " + error);
        return;
    }
    uploadingFile = path;
    TamorValue group;
    if (al && al->owner_id.toInt64() < 0) group = -al->owner_id.toInt64();
    MediaController::sharedController()->uploadPhotoToAlbumAndGroup(path, al ? al->aid : TamorValue(), group);
    viewWillAppear(false);
    LoadingView::sharedLoadingView()->show();
}

void PhotosSelectViewController::imagePickerControllerDidCancel(ui::ImagePickerController&) {
    dismissViewControllerAnimatedCompletion(true);
    picker.reset();
    viewWillAppear(false);
}

void PhotosSelectViewController::uploadDidEnd() {
    if (!uploadingFile) return;
    std::error_code ec;
    std::filesystem::remove(*uploadingFile, ec);
    uploadingFile.reset();
}
