#pragma once
// Colours and pictures the profile page and the post and comment cells share. A named picture
// that the resources do not hold comes back null, so the caller draws the colour beside it.
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "views/ResourceImage.h"

namespace wall_palette {

inline constexpr gfx::Color kLinkTitle = gfx::Color::rgb255(69, 95, 135);
inline constexpr gfx::Color kLinkTitleHighlighted = gfx::Color::rgb255(63, 129, 191);
inline constexpr gfx::Color kShowFullHighlighted = gfx::Color::rgb255(47, 93, 141);
inline constexpr gfx::Color kName = gfx::Color::rgb255(43, 58, 82);
inline constexpr gfx::Color kTime = gfx::Color::rgb255(150, 160, 172);
inline constexpr gfx::Color kCounter = gfx::Color::rgb255(120, 134, 152);
inline constexpr gfx::Color kHeaderText = gfx::Color::rgb255(50, 60, 75);
inline constexpr gfx::Color kHeaderSubtext = gfx::Color::rgb255(110, 120, 135);
inline constexpr gfx::Color kPattern = gfx::Color::rgb255(219, 226, 236);
inline constexpr gfx::Color kHeaderBackground = gfx::Color::rgb255(238, 241, 245);
inline constexpr gfx::Color kButton = gfx::Color::rgb255(92, 126, 168);
inline constexpr gfx::Color kButtonLight = gfx::Color::rgb255(250, 251, 252);
inline constexpr gfx::Color kButtonText = gfx::Color::rgb255(75, 90, 110);
inline constexpr gfx::Color kInfoRow = gfx::Color::rgb255(250, 251, 252);
inline constexpr gfx::Color kInfoRowBorder = gfx::Color::rgb255(196, 204, 214);
inline constexpr gfx::Color kInfoTitle = gfx::Color::rgb255(109, 124, 145);
inline constexpr gfx::Color kChangeStatus = gfx::Color::rgb255(106, 117, 132);
inline constexpr gfx::Color kWriteBar = gfx::Color::rgb255(228, 233, 240);
inline constexpr gfx::Color kPlaceholder = gfx::Color::rgb255(200, 206, 214);

// The named picture when the resources hold it, else a null image.
inline gfx::Image named(const std::string& name) { return resource_image::named(name); }

// The named picture stretched with its caps, or a null image.
inline gfx::Image stretchable(const std::string& name, int left, int top) {
    gfx::Image image = named(name);
    return image.isNull() ? image : image.stretchable(left, top);
}

}  // namespace wall_palette
