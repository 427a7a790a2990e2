#pragma once
// Any view drawn into an image or a PNG file: the view's bounds at the given scale, on a
// transparent background.
#include <string>

#include "platform/gfx/Image.h"

namespace ui {

class View;

gfx::Image snapshotImage(View& view, double scale);
bool writeSnapshot(View& view, const std::string& path, double scale, std::string* error = nullptr);

}  // namespace ui
