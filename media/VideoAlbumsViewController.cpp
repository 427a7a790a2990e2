#include "media/VideoAlbumsViewController.h"

#include "SDK/methods/VideoMethods.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "media/VideoView.h"

namespace {
const AlbumListViewController::Kind kVideoAlbums{
    kVideoAlbumsDidFinishLoadingWithStatus, "Video albums", {"No videoalbums", "1 videoalbum", "2 videoalbum", "3 videoalbum"}};
}  // namespace

VideoAlbumsViewController::VideoAlbumsViewController() : AlbumListViewController(kVideoAlbums) {}

std::shared_ptr<VideoAlbumsViewController> VideoAlbumsViewController::initWithUid(const TamorValue& ownerId) {
    std::shared_ptr<VideoAlbumsViewController> screen(new VideoAlbumsViewController());
    screen->start(ownerId);
    return screen;
}

std::shared_ptr<TamorRequest> VideoAlbumsViewController::sendPage(int offset) {
    return MediaController::sharedController()->loadMoreVideoAlbumsForUidWithOffsetAndCount(ownerId, offset, kPageCount);
}

TamorList<TamorAlbum> VideoAlbumsViewController::albumsOf(const TamorRequest& request, TamorValue& count) const {
    auto res = std::dynamic_pointer_cast<video_getAlbums_res>(request.response);
    if (!res) return std::nullopt;
    count = res->count;
    return res->albums;
}

ui::ViewControllerPtr VideoAlbumsViewController::listForAlbum(const std::shared_ptr<TamorAlbum>& album) {
    auto list = VideoView::init();
    list->setNeedAlbums(false);
    list->isAdmin = isAdmin;
    list->delegate = delegate;
    list->delegateScreen = delegateScreen;
    list->setOwnerIdAndAlbumId(ownerId, album);
    return list;
}
