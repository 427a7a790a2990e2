#pragma once
// The desktop's clipboard as the pasteboard's backend, over SDL2. SDL's clipboard carries text
// only: an image copied here stays in the program's own store (the pasteboard keeps what its
// backend refuses), and an image copied elsewhere does not reach the program.
#include "platform/ui/Pasteboard.h"

namespace ui {

class DesktopClipboard : public PasteboardBackend {
public:
    std::optional<std::string> readText() override;
    bool writeText(const std::string& text) override;
    std::optional<std::string> readImagePNG() override { return std::nullopt; }
    bool writeImagePNG(const std::string&) override { return false; }
};

}  // namespace ui
