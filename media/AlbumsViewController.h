#pragma once
// The audio albums of one owner; a row opens that album's audio list (through the audio
// screens the program installs), with this screen's admin flag. Main thread only.
#include <memory>

#include "media/AlbumListViewController.h"

class AlbumsViewController : public AlbumListViewController {
public:
    // Starts loading at once.
    static std::shared_ptr<AlbumsViewController> initWithUid(const TamorValue& ownerId);

protected:
    std::shared_ptr<TamorRequest> sendPage(int offset) override;
    TamorList<TamorAlbum> albumsOf(const TamorRequest& request, TamorValue& count) const override;
    ui::ViewControllerPtr listForAlbum(const std::shared_ptr<TamorAlbum>& album) override;

private:
    AlbumsViewController();
};
