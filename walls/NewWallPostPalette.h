#pragma once
// Colours and pictures of the post composer. Its named pictures are drawn when the resources
// hold them; without them the buttons and panels show the colours here.
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Button.h"
#include "walls/WallPalette.h"

namespace new_wall_post_palette {

inline constexpr gfx::Color kPanel = gfx::Color::rgb255(214, 221, 230);
inline constexpr gfx::Color kBarButton = gfx::Color::rgb255(86, 118, 158);
inline constexpr gfx::Color kBarButtonPressed = gfx::Color::rgb255(52, 78, 112);
inline constexpr gfx::Color kBarButtonOn = gfx::Color::rgb255(74, 148, 92);
inline constexpr gfx::Color kAttachBackground = gfx::Color::rgb255(62, 74, 92);
inline constexpr gfx::Color kMarkDark = gfx::Color::rgb255(40, 48, 60);
inline constexpr gfx::Color kUploadingCover = gfx::Color::rgb255(30, 36, 46, 0.85);
inline constexpr gfx::Color kTileBackground = gfx::Color::rgb255(72, 96, 128);

inline gfx::Image named(const std::string& name) { return wall_palette::named(name); }

// A bar button's background: the picture, or the colour without it.
inline void styleBarButton(ui::Button& button, const std::string& image, const gfx::Color& colour) {
    gfx::Image picture = named(image);
    if (!picture.isNull()) button.setBackgroundImageForState(picture, ui::ControlStateNormal);
    else button.setBackgroundColor(colour);
}

}  // namespace new_wall_post_palette
