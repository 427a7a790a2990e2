#pragma once
// A view that shows several loaded images at once (the attachment block) implements this to be
// told which image arrives: it gets every outcome, a null image included, with the memory key
// of the load. Other targets are image views (set only with an image) and buttons (their
// normal-state image, only with an image).
#include <string>

#include "platform/gfx/Image.h"

class TamorImageLoaderTarget {
public:
    virtual ~TamorImageLoaderTarget() = default;
    virtual void setImageForKey(const gfx::Image& image, const std::string& key) = 0;
};
