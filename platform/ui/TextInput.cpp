#include "platform/ui/TextInput.h"

#include "platform/ui/Keyboard.h"

namespace ui {

namespace {
// Set while focus passes from one input to another, so the keyboard stays up.
bool gHandingOver = false;
}  // namespace

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    setNeedsDisplay();
}

void TextInput::replaceRange(core::utf16::Range range, const std::string& replacement) {
    std::size_t from = core::utf16::byteOffset(text_, range.location);
    std::size_t to = core::utf16::byteOffset(text_, range.end());
    text_.replace(from, to - from, replacement);
    setNeedsDisplay();
    textDidChange();
}

void TextInput::insertText(const std::string& text) {
    core::utf16::Range caret{core::utf16::length(text_), 0};
    if (shouldChangeTextInRange(caret, text)) replaceRange(caret, text);
}

void TextInput::deleteBackward() {
    std::size_t n = core::utf16::length(text_);
    if (n == 0) return;
    // The last character, both units of a surrogate pair.
    std::size_t start = core::utf16::unitIndex(text_, core::utf16::byteOffset(text_, n - 1));
    core::utf16::Range r{start, n - start};
    if (shouldChangeTextInRange(r, "")) replaceRange(r, "");
}

bool TextInput::becomeFirstResponder() {
    if (isFirstResponder()) return true;
    if (!canBecomeFirstResponder() || !shouldBeginEditing()) return false;
    gHandingOver = true;
    bool became = Control::becomeFirstResponder();
    gHandingOver = false;
    if (!became) return false;
    Keyboard::shared().show();
    didBeginEditing();
    sendActionsForControlEvents(ControlEventEditingDidBegin);
    return true;
}

bool TextInput::resignFirstResponder() {
    if (!isFirstResponder()) return true;
    if (!shouldEndEditing()) return false;
    Control::resignFirstResponder();
    if (!gHandingOver) Keyboard::shared().hide();
    didEndEditing();
    sendActionsForControlEvents(ControlEventEditingDidEnd);
    return true;
}

// A tap on the input starts editing.
void TextInput::touchesEnded(const TouchSet& touches, const Event& event) {
    Control::touchesEnded(touches, event);
    if (pointInside(touches.front()->locationInView(this), &event)) becomeFirstResponder();
}

}  // namespace ui
