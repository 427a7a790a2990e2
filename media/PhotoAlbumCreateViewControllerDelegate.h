#pragma once
// Told by the new-album form of the album the service created.
#include <memory>

class TamorPhotoAlbum;

class PhotoAlbumCreateViewControllerDelegate {
public:
    virtual ~PhotoAlbumCreateViewControllerDelegate() = default;
    virtual void photoAlbumDidCreated(const std::shared_ptr<TamorPhotoAlbum>& album) = 0;
};
