#pragma once
// The video albums of one owner; a row opens that album's videos list, which gets this
// screen's picker delegate and admin flag. Main thread only.
#include <memory>

#include "media/AlbumListViewController.h"
#include "media/VideoViewDelegate.h"

class VideoAlbumsViewController : public AlbumListViewController {
public:
    // Starts loading at once.
    static std::shared_ptr<VideoAlbumsViewController> initWithUid(const TamorValue& ownerId);
    std::weak_ptr<VideoViewDelegate> delegate;

protected:
    std::shared_ptr<TamorRequest> sendPage(int offset) override;
    TamorList<TamorAlbum> albumsOf(const TamorRequest& request, TamorValue& count) const override;
    ui::ViewControllerPtr listForAlbum(const std::shared_ptr<TamorAlbum>& album) override;

private:
    VideoAlbumsViewController();
};
