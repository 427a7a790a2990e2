#include "platform/ui/TypeText.h"

#include <memory>

#include "platform/ui/TextInput.h"

namespace ui {

bool typeIntoFirstResponder(const std::string& text) {
    auto input = std::dynamic_pointer_cast<TextInput>(View::firstResponder());
    if (!input) return false;
    std::string run;
    auto flush = [&] {
        if (!run.empty()) input->insertText(run);
        run.clear();
    };
    for (char c : text) {
        if (c == '\n' || c == '\b') {
            flush();
            if (c == '\n') input->returnKey();
            else input->deleteBackward();
        } else {
            run += c;
        }
    }
    flush();
    return true;
}

}  // namespace ui
