#pragma once
// Colours and pictures the conversation's cells share. A named picture that the resources do
// not hold is drawn from the colour beside it.
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Image.h"
#include "views/ResourceImage.h"

namespace chat_palette {

inline constexpr gfx::Color kOutBubble = gfx::Color::rgb255(196, 220, 247);
inline constexpr gfx::Color kInBubble = gfx::Color::rgb255(234, 236, 240);
inline constexpr gfx::Color kOutBubbleSelected = gfx::Color::rgb255(60, 112, 178);
inline constexpr gfx::Color kInBubbleSelected = gfx::Color::rgb255(110, 120, 135);
inline constexpr gfx::Color kUnreadBackground = gfx::Color::rgb255(226, 234, 244);
inline constexpr gfx::Color kTableBackground = gfx::Color::rgb255(219, 226, 236);
inline constexpr gfx::Color kLastSeenText = gfx::Color::rgb255(127, 139, 155);
inline constexpr gfx::Color kOnlineText = gfx::Color::rgb255(197, 212, 229);
inline constexpr gfx::Color kFailed = gfx::Color::rgb255(214, 64, 52);
inline constexpr gfx::Color kSent = gfx::Color::rgb255(86, 130, 188);
inline constexpr gfx::Color kFaceLoading = gfx::Color::rgb255(200, 206, 214);

// The named picture when the resources hold it, else a null image (not the platform's
// stand-in), so the caller can draw the colour instead.
inline gfx::Image named(const std::string& name) { return resource_image::named(name); }

// The bubble picture with its caps (left 20, top 15), or a null image.
inline gfx::Image bubble(const std::string& name) {
    gfx::Image image = named(name);
    return image.isNull() ? image : image.stretchable(20, 15);
}

}  // namespace chat_palette
