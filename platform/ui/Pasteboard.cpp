#include "platform/ui/Pasteboard.h"

#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"

namespace ui {

Pasteboard& Pasteboard::generalPasteboard() {
    static Pasteboard board;
    return board;
}

// With a backend the own store holds only a write the backend refused.
std::optional<std::string> Pasteboard::string() const {
    if (backend_)
        if (auto text = backend_->readText()) return text;
    return text_;
}

std::optional<gfx::Image> Pasteboard::image() const {
    if (backend_)
        if (auto png = backend_->readImagePNG()) {
            std::string error;
            if (auto decoded = gfx::Image::decode(*png, 1, &error)) return decoded;
            core::logWarning("pasteboard: the clipboard's image cannot be read: " + error);
        }
    return image_;
}

void Pasteboard::setString(const std::string& text) {
    image_.reset();
    text_.reset();
    if (!backend_ || !backend_->writeText(text)) {
        if (backend_) core::logWarning("pasteboard: the clipboard refused a text; kept in the program");
        text_ = text;
    }
    changed();
}

void Pasteboard::setImage(const gfx::Image& image) {
    image_.reset();
    text_.reset();
    bool written = false;
    if (backend_) {
        std::string error;
        std::string png = image.encodePNG(&error);
        written = !png.empty() && backend_->writeImagePNG(png);
        if (!written) core::logWarning("pasteboard: the clipboard refused an image; kept in the program " + error);
    }
    if (!written) image_ = image;
    changed();
}

void Pasteboard::setBackend(std::shared_ptr<PasteboardBackend> backend) {
    backend_ = std::move(backend);
    text_.reset();
    image_.reset();
}

void Pasteboard::changed() {
    ++changes_;
    core::NotificationCenter::defaultCenter().post(kPasteboardChangedNotification);
}

void Pasteboard::resetForTesting() {
    backend_.reset();
    text_.reset();
    image_.reset();
    changes_ = 0;
}

}  // namespace ui
