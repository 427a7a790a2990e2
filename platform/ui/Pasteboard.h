#pragma once
// The general pasteboard: one text and one image at most, what copy, cut and paste and the
// screens' "Copy" items exchange. Main thread only.
//
// By default it is the process's own store. A desktop front end makes it the desktop's
// clipboard by installing a backend once at start:
//
//     ui::Pasteboard::generalPasteboard().setBackend(std::make_shared<MyClipboard>());
//
// From then on every read asks the backend and every write goes to it, so text copied in
// another program pastes here and the other way round. Passing nullptr goes back to the
// process's own store (empty). A backend that fails answers nothing for a read and false for
// a write; a write it refused is kept in the process's own store and read from there while
// the backend has nothing, so a copy inside the program is never lost.
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"

namespace ui {

// What the desktop's clipboard has to offer. Texts are UTF-8; images travel as PNG bytes.
class PasteboardBackend {
public:
    virtual ~PasteboardBackend() = default;
    virtual std::optional<std::string> readText() = 0;
    virtual bool writeText(const std::string& text) = 0;
    virtual std::optional<std::string> readImagePNG() = 0;
    virtual bool writeImagePNG(const std::string& png) = 0;
};

// Posted on the default notification centre after every write, no object.
inline constexpr const char* kPasteboardChangedNotification = "ui.pasteboardChanged";

class Pasteboard {
public:
    static Pasteboard& generalPasteboard();

    // Writing one kind replaces the other: the pasteboard holds what was copied last.
    std::optional<std::string> string() const;
    void setString(const std::string& text);
    std::optional<gfx::Image> image() const;
    void setImage(const gfx::Image& image);
    bool hasStrings() const { return string().has_value(); }
    bool hasImages() const { return image().has_value(); }
    // Grows by one with every write made here.
    long changeCount() const { return changes_; }

    void setBackend(std::shared_ptr<PasteboardBackend> backend);
    const std::shared_ptr<PasteboardBackend>& backend() const { return backend_; }

    // Empty, without a backend (for tests).
    void resetForTesting();

private:
    Pasteboard() = default;
    void changed();

    std::shared_ptr<PasteboardBackend> backend_;
    std::optional<std::string> text_;
    std::optional<gfx::Image> image_;
    long changes_ = 0;
};

}  // namespace ui
