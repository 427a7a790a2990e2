#include "platform/ui/DesktopClipboard.h"

#include <SDL.h>

namespace ui {

std::optional<std::string> DesktopClipboard::readText() {
    if (!SDL_HasClipboardText()) return std::nullopt;
    char* text = SDL_GetClipboardText();
    if (!text) return std::nullopt;
    std::string result(text);
    SDL_free(text);
    return result;
}

bool DesktopClipboard::writeText(const std::string& text) { return SDL_SetClipboardText(text.c_str()) == 0; }

}  // namespace ui
