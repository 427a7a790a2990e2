#pragma once
// The object row of a photo's comments: the picture and its like line. The cell keeps no
// reference to the photo; the screen refills it on every use.
#include <memory>

#include "SDK/model/TamorPhoto.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class PhotoViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "PhotoViewCell";
    static std::shared_ptr<PhotoViewCell> create();
    PhotoViewCell();

    std::shared_ptr<ui::ImageView> image;
    std::shared_ptr<ui::View> downLine;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::Label> likeLabel;

    void setPhoto(const std::shared_ptr<TamorPhoto>& photo);

private:
    void loadContent();
};
