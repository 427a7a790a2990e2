#pragma once
// Colours and pictures the login, registration, settings and browser screens share. A named
// picture the resources do not hold is left out (a null image), so the control draws its
// own plain look instead of the platform's stand-in.
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "views/ResourceImage.h"

namespace shell_palette {

// Behind the forms and the grouped settings table.
inline constexpr gfx::Color formBackground() { return gfx::Color::rgb255(219, 226, 236); }
// Section headers and footers of the settings table.
inline constexpr gfx::Color groupText() { return gfx::Color::rgb255(76, 86, 108); }
// The browser's toolbar.
inline constexpr gfx::Color toolbar() { return gfx::Color::rgb255(38, 44, 58); }

inline gfx::Image named(const std::string& name) { return resource_image::named(name); }

// The stretchable picture with its caps, or a null image when the resources lack it.
inline gfx::Image stretchable(const std::string& name, int leftCap, int topCap) {
    gfx::Image image = named(name);
    return image.isNull() ? image : image.stretchable(leftCap, topCap);
}

}  // namespace shell_palette
