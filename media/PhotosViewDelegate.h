#pragma once
// What a composer implements to take a photo picked from the albums and their grids.
#include <memory>

class TamorPhoto;

class PhotosViewDelegate {
public:
    virtual ~PhotosViewDelegate() = default;
    virtual void didSelectPhoto(const std::shared_ptr<TamorPhoto>& photo) = 0;
};
