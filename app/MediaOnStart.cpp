#include "app/MediaOnStart.h"

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AudioMethods.h"
#include "app/ComposerOnStart.h"
#include "media/ImageViewer.h"
#include "media/DocsViewController.h"
#include "media/MediaController.h"
#include "media/MediaViewController.h"
#include "media/MyMovieViewController.h"
#include "media/PhotoSharing.h"
#include "media/PhotosAlbumsViewController.h"
#include "media/VideoView.h"
#include "messaging/LinkScreens.h"
#include "platform/core/Device.h"
#include "messaging/MessagesController.h"
#include "news/CommentsViewController.h"
#include "shell/MainViewController.h"
#include "shell/MediaScreens.h"
#include "shell/ShellNeighbours.h"
#include "views/AttachmentScreens.h"

namespace app {
namespace {

// A composer's pick handed on as the picker's delegate.
class PickForwarder : public PhotosViewDelegate {
public:
    explicit PickForwarder(MediaScreens::PhotoPicked picked) : picked_(std::move(picked)) {}
    void didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) override {
        if (picked_) picked_(photo);
    }

private:
    MediaScreens::PhotoPicked picked_;
};

class VideoPickForwarder : public VideoViewDelegate {
public:
    explicit VideoPickForwarder(MediaScreens::VideoPicked picked) : picked_(std::move(picked)) {}
    void didSelectVideo(const std::shared_ptr<TamorVideo>& video) override {
        if (picked_) picked_(video);
    }

private:
    MediaScreens::VideoPicked picked_;
};

class DocumentPickForwarder : public DocsViewControllerDelegate {
public:
    explicit DocumentPickForwarder(MediaScreens::DocumentPicked picked) : picked_(std::move(picked)) {}
    void didSelectDoc(const std::shared_ptr<TamorDocument>& doc) override {
        if (picked_) picked_(doc);
    }

private:
    MediaScreens::DocumentPicked picked_;
};

class InstalledMediaScreens : public MediaScreens {
public:
    ui::ViewControllerPtr photoAlbumsScreen(const TamorValue& ownerId, bool isAdmin) override {
        auto screen = PhotosAlbumsViewController::initWithUid(ownerId);
        screen->isAdmin = isAdmin;
        return screen;
    }
    ui::ViewControllerPtr photoPickerScreen(PhotoPicked picked, const ui::ViewControllerPtr& composer) override {
        auto screen = PhotosAlbumsViewController::initWithUid(TamorAPIController::Instance()->user_id);
        // The picker lives as long as its list; the grids it opens hold it weakly as the list does.
        auto forwarder = std::make_shared<PickForwarder>(std::move(picked));
        pickers_.push_back(forwarder);
        screen->delegate = forwarder;
        screen->delegateScreen = composer;
        return screen;
    }
    void showPhotos(const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index, int totalCount,
                    const TamorValue& album, const TamorValue& uid, const ui::ViewControllerPtr& opener) override {
        if (photos.empty()) return;
        ImageViewer::present(
            ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(photos, index, totalCount, album, uid),
            opener);
    }

    ui::ViewControllerPtr videosScreen(const TamorValue& ownerId, bool isAdmin, bool profile) override {
        auto screen = VideoView::init();
        screen->isAdmin = isAdmin;
        screen->needProfile = profile;
        screen->setNeedAlbums(!profile);
        screen->setOwnerIdAndAlbumId(ownerId, nullptr);
        return screen;
    }
    ui::ViewControllerPtr videoPickerScreen(VideoPicked picked, const ui::ViewControllerPtr& composer) override {
        auto screen = VideoView::init();
        auto forwarder = std::make_shared<VideoPickForwarder>(std::move(picked));
        videoPickers_.push_back(forwarder);
        screen->delegate = forwarder;
        screen->delegateScreen = composer;
        screen->setOwnerIdAndAlbumId(TamorAPIController::Instance()->user_id, nullptr);
        return screen;
    }
    ui::ViewControllerPtr documentsScreen(const TamorValue& ownerId, bool isAdmin) override {
        auto screen = DocsViewController::initWithOwnerId(ownerId);
        screen->isAdmin = isAdmin;
        return screen;
    }
    ui::ViewControllerPtr documentPickerScreen(DocumentPicked picked, const ui::ViewControllerPtr& composer) override {
        auto screen = DocsViewController::initWithOwnerId(TamorAPIController::Instance()->user_id);
        auto forwarder = std::make_shared<DocumentPickForwarder>(std::move(picked));
        documentPickers_.push_back(forwarder);
        screen->delegate = forwarder;
        screen->delegateScreen = composer;
        return screen;
    }
    void playMovie(const std::string& url, const ui::ViewControllerPtr& opener) override {
        MyMovieViewController::presentMovie(url, opener, engineDelegate_);
    }

private:
    // The messaging engine hears when the player closes.
    struct EngineDelegate : MyMovieViewControllerDelegate {
        void controllerWillClose() override { MessagesController::sharedController()->controllerWillClose(); }
    };
    std::vector<std::shared_ptr<PickForwarder>> pickers_;
    std::vector<std::shared_ptr<VideoPickForwarder>> videoPickers_;
    std::vector<std::shared_ptr<DocumentPickForwarder>> documentPickers_;
    std::shared_ptr<EngineDelegate> engineDelegate_ = std::make_shared<EngineDelegate>();
};

// A tapped photo attachment opens the viewer on the item's photos; a feed item's context names
// the member whose new photos further pages come from.
class MediaAttachmentScreens : public AttachmentScreens {
public:
    void showPhotos(const std::vector<std::shared_ptr<TamorPhoto>>& photos, int index, const FeedContext& feed,
                    const std::shared_ptr<ui::View>& fromView) override {
        if (photos.empty()) return;
        auto viewer = ImageViewer::initWithAttachmentsWithIndexWithTotalCountWithAlbumWithUid(
            photos, index, feed.feed_count.toInt(), TamorValue(), feed.feed_user);
        viewer->feed = feed.feed;
        viewer->feed_type = feed.feed_type;
        viewer->showFromView = fromView;
        ui::ViewControllerPtr opener;
        if (auto root = MainViewController::Instance(); root && !root->viewControllers().empty())
            opener = root->viewControllers().back();
        ImageViewer::present(viewer, opener);
    }
    // A document opens in the in-app browser, as a row of the documents list does.
    void showDocument(const std::string& url) override {
        if (auto screens = LinkScreens::shared(); screens && !url.empty()) screens->showBrowser(url, nullptr);
    }
    void showPlace(double latitude, double longitude, const std::shared_ptr<ui::View>& fromView) override {
        showPlaceOnMap(latitude, longitude, fromView);
    }
    void addAudioWithAidAndOid(const TamorValue& aid, const TamorValue& ownerId,
                               std::function<void(bool)> done) override {
        auto request = std::make_shared<audio_add_req>();
        request->aid = aid.json();
        request->oid = ownerId.json();
        request->setDidFinishBlock([done](const std::shared_ptr<TamorRequest>& r) {
            if (done) done(r->response && r->response->isSuccess());
        });
        request->setDidFailedBlock([done](const std::shared_ptr<TamorRequest>&, const core::Error&) {
            if (done) done(false);
        });
        TamorAPIController::Instance()->sendRequest(request);
    }
};

}  // namespace

void installMediaScreens() {
    ShellNeighbours::setTabFactory(ShellNeighbours::Tab::Media,
                                   [] { return std::shared_ptr<ContainerViewController>(MediaViewController::init()); });
    ShellNeighbours::setCleanUp(ShellNeighbours::Store::Media, [] { MediaController::sharedController()->cleanUp(); });
    MediaScreens::setShared(std::make_shared<InstalledMediaScreens>());
    AttachmentScreens::setShared(std::make_shared<MediaAttachmentScreens>());
    VideoView::setCommentsScreenFactory([](const std::shared_ptr<TamorVideo>& video) -> ui::ViewControllerPtr {
        return CommentsViewController::initWithVideo(video);
    });
    ImageViewer::setCommentsScreenFactory([](const std::shared_ptr<TamorPhoto>& photo,
                                             const ImageViewer& viewer) -> ui::ViewControllerPtr {
        auto screen = CommentsViewController::initWithPhoto(photo);
        screen->oppenedFromPhoto = true;
        // The tablet's viewer closes as the screen opens: the screen keeps where it stood, so a
        // tap on the photo reopens it on the same photo of the same list.
        if (core::Device::isTablet()) {
            screen->restorePhotosArray = viewer.Photos;
            screen->restorePhotoNum = viewer.currentIndex;
            screen->restoreCount = viewer.totalCount;
            screen->restoreAlbumId = viewer.album_;
            screen->restoreOwnerId = viewer.uid_;
        }
        return screen;
    });
    ImageViewer::setForwarder(photo_sharing::forwardInMessage);
    ImageViewer::setLinkCopier(photo_sharing::copyLink);
    ImageViewer::setCommentsLikesListener([](const ui::ViewControllerPtr& comments) {
        if (auto screen = std::dynamic_pointer_cast<CommentsViewController>(comments)) screen->likesDidUpdated();
    });
}

}  // namespace app
