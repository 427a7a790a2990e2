#pragma once
// The audio albums of one owner; a row opens that album's audio list (through the audio
// screens the program installs), with this screen's admin flag. Main thread only.
#include <functional>
#include <memory>

#include "media/AlbumListViewController.h"

class AlbumsViewController : public AlbumListViewController {
public:
    // Starts loading at once.
    static std::shared_ptr<AlbumsViewController> initWithUid(const TamorValue& ownerId);
    // Makes the audio list of an album; none: the installed audio screens' list. The audio
    // list that opens this screen sets it, so that its picker delegate reaches the album's list.
    std::function<ui::ViewControllerPtr(const std::shared_ptr<TamorAlbum>& album)> albumScreen;

protected:
    std::shared_ptr<TamorRequest> sendPage(int offset) override;
    TamorList<TamorAlbum> albumsOf(const TamorRequest& request, TamorValue& count) const override;
    ui::ViewControllerPtr listForAlbum(const std::shared_ptr<TamorAlbum>& album) override;

private:
    AlbumsViewController();
};
