#include "platform/ui/TypeText.h"

#include "platform/ui/Keyboard.h"

namespace ui {

// Desktop keys go through the keyboard's own entry points, the same ones its on-screen keys use,
// so a text input sees one kind of typing whichever keyboard it came from.
bool typeIntoFirstResponder(const std::string& text) {
    if (!Keyboard::focusedInput()) return false;
    auto& keyboard = Keyboard::shared();
    std::string run;
    bool ok = true;
    auto flush = [&] {
        if (!run.empty()) ok = keyboard.insertText(run) && ok;
        run.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\b') {
            flush();
            ok = (c == '\n' ? keyboard.returnKey() : keyboard.deleteBackward()) && ok;
        } else {
            run += c;
        }
    }
    flush();
    return ok;
}

}  // namespace ui
