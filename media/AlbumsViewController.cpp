#include "media/AlbumsViewController.h"

#include "SDK/methods/AudioMethods.h"
#include "media/MediaController.h"
#include "media/MediaNotifications.h"
#include "shell/AudioScreens.h"

namespace {
const AlbumListViewController::Kind kAudioAlbums{
    kAlbumsDidFinishLoadingWithStatus, "Audio albums", {"No audioalbums", "1 audioalbum", "2 audioalbum", "3 audioalbum"}};
}  // namespace

AlbumsViewController::AlbumsViewController() : AlbumListViewController(kAudioAlbums) {}

std::shared_ptr<AlbumsViewController> AlbumsViewController::initWithUid(const TamorValue& ownerId) {
    std::shared_ptr<AlbumsViewController> screen(new AlbumsViewController());
    screen->start(ownerId);
    return screen;
}

std::shared_ptr<TamorRequest> AlbumsViewController::sendPage(int offset) {
    return MediaController::sharedController()->loadMoreAlbumsForUidWithOffsetAndCount(ownerId, offset, kPageCount);
}

TamorList<TamorAlbum> AlbumsViewController::albumsOf(const TamorRequest& request, TamorValue& count) const {
    auto res = std::dynamic_pointer_cast<audio_getAlbums_res>(request.response);
    if (!res) return std::nullopt;
    count = res->count;
    return res->albums;
}

ui::ViewControllerPtr AlbumsViewController::listForAlbum(const std::shared_ptr<TamorAlbum>& album) {
    if (albumScreen) return albumScreen(album);
    auto screens = AudioScreens::shared();
    return screens ? screens->audioListScreen(ownerId, album->album_id, isAdmin) : nullptr;
}
