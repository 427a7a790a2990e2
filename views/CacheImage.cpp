#include "views/CacheImage.h"

#include <algorithm>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "views/TamorImageLoaderTarget.h"

void CacheImage::addImageView(const std::shared_ptr<ui::View>& view) {
    if (!view || containsImageView(view.get())) return;
    imageViewArray_.push_back(view);
}

void CacheImage::removeImageView(const ui::View* view) {
    std::erase_if(imageViewArray_, [view](const std::weak_ptr<ui::View>& w) {
        auto v = w.lock();
        return !v || v.get() == view;
    });
}

bool CacheImage::containsImageView(const ui::View* view) const {
    return std::any_of(imageViewArray_.begin(), imageViewArray_.end(),
                       [view](const std::weak_ptr<ui::View>& w) { return w.lock().get() == view; });
}

std::size_t CacheImage::imageViewCount() const {
    return std::count_if(imageViewArray_.begin(), imageViewArray_.end(),
                         [](const std::weak_ptr<ui::View>& w) { return !w.expired(); });
}

void CacheImage::deliver(ui::View& view, const gfx::Image& image, const std::string& key) {
    if (auto* keyed = dynamic_cast<TamorImageLoaderTarget*>(&view)) {
        keyed->setImageForKey(image, key);
    } else if (auto* imageView = dynamic_cast<ui::ImageView*>(&view)) {
        if (!image.isNull()) imageView->setImage(image);
    } else if (auto* button = dynamic_cast<ui::Button*>(&view)) {
        if (!image.isNull()) button->setImageForState(image, ui::ControlStateNormal);
    }
}

void CacheImage::callAndClear(const gfx::Image& image) {
    // A view may start another load from its setter: work on our own list.
    auto views = std::move(imageViewArray_);
    imageViewArray_.clear();
    loadOperation_.reset();
    for (auto& weak : views)
        if (auto view = weak.lock()) deliver(*view, image, key_);
}

void CacheImage::cancelAndClear() {
    if (loadOperation_) loadOperation_->cancel();
    loadOperation_.reset();
    imageViewArray_.clear();
}
