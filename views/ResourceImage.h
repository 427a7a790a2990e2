#pragma once
// A picture of the resources by name, or a null image when they do not hold it (not the
// platform's stand-in), so that the caller can draw the colour its palette gives instead.
#include <string>

#include "platform/gfx/Image.h"

namespace resource_image {

gfx::Image named(const std::string& name);

}  // namespace resource_image
