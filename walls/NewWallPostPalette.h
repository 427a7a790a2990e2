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
inline constexpr gfx::Color kHeaderButton = gfx::Color::rgb255(62, 84, 112);
inline constexpr gfx::Color kTileBackground = gfx::Color::rgb255(72, 96, 128);

inline gfx::Image named(const std::string& name) { return wall_palette::named(name); }

// A header button on its stretched picture (caps 6, 12 in the phone's landscape, else 8, 15),
// 24 or 30 points high; origin and width kept.
inline void styleHeaderButton(ui::Button& button, const std::string& image, bool landscape) {
    gfx::Image background = wall_palette::stretchable(image, landscape ? 6 : 8, landscape ? 12 : 15);
    if (!background.isNull()) {
        button.setBackgroundImageForState(background, ui::ControlStateNormal);
    } else {
        button.setBackgroundColor(kHeaderButton);
        button.setCornerRadius(5);
    }
    ui::Rect frame = button.frame();
    frame.size.height = landscape ? 24 : 30;
    button.setFrame(frame);
}

// A bar button's background: the picture, or the colour without it.
inline void styleBarButton(ui::Button& button, const std::string& image, const gfx::Color& colour) {
    gfx::Image picture = named(image);
    if (!picture.isNull()) button.setBackgroundImageForState(picture, ui::ControlStateNormal);
    else button.setBackgroundColor(colour);
}

}  // namespace new_wall_post_palette
