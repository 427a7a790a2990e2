#include "platform/ui/TextInput.h"

#include "platform/ui/Keyboard.h"
#include "platform/ui/Pasteboard.h"

namespace ui {

namespace {
// Set while focus passes from one input to another, so the keyboard stays up.
bool gHandingOver = false;
}  // namespace

void TextInput::setText(std::string text) {
    text_ = std::move(text);
    selection_ = {core::utf16::length(text_), 0};
    setNeedsDisplay();
}

std::optional<core::utf16::Range> TextInput::wholeCharacters(core::utf16::Range range) const {
    std::size_t n = core::utf16::length(text_);
    if (range.location > n) return std::nullopt;
    std::size_t end = range.length > n - range.location ? n : range.end();
    // An index inside a surrogate pair maps to the start of its character: the start rounds
    // down to it, the end up past the pair.
    std::size_t start = core::utf16::unitIndex(text_, core::utf16::byteOffset(text_, range.location));
    std::size_t endStart = core::utf16::unitIndex(text_, core::utf16::byteOffset(text_, end));
    if (range.length == 0)
        end = start;  // a caret stays a caret
    else if (endStart != end)
        end = endStart + 2;
    return core::utf16::Range{start, end - start};
}

void TextInput::setSelectedRange(core::utf16::Range range) {
    std::size_t n = core::utf16::length(text_);
    if (range.location > n) range = {n, 0};
    auto whole = wholeCharacters(range);
    if (!whole || *whole == selection_) return;
    selection_ = *whole;
    setNeedsDisplay();
    selectionDidChange();
}

void TextInput::selectAll() { setSelectedRange({0, core::utf16::length(text_)}); }

void TextInput::replaceRange(core::utf16::Range range, const std::string& replacement) {
    std::size_t from = core::utf16::byteOffset(text_, range.location);
    std::size_t to = core::utf16::byteOffset(text_, range.end());
    text_.replace(from, to - from, replacement);
    selection_ = {core::utf16::unitIndex(text_, from + replacement.size()), 0};
    setNeedsDisplay();
    textDidChange();
}

bool TextInput::replaceRangeWithText(core::utf16::Range range, const std::string& replacement) {
    auto whole = wholeCharacters(range);
    if (!whole || !shouldChangeTextInRange(*whole, replacement)) return false;
    replaceRange(*whole, replacement);
    return true;
}

void TextInput::insertText(const std::string& text) { replaceRangeWithText(selection_, text); }

void TextInput::deleteBackward() {
    if (selection_.length > 0) {
        replaceRangeWithText(selection_, "");
        return;
    }
    if (selection_.location == 0) return;
    // The character before the caret, both units of a surrogate pair.
    std::size_t before = selection_.location - 1;
    std::size_t start = core::utf16::unitIndex(text_, core::utf16::byteOffset(text_, before));
    replaceRangeWithText({start, selection_.location - start}, "");
}

bool TextInput::copy() {
    if (selection_.length == 0) return false;
    Pasteboard::generalPasteboard().setString(core::utf16::substr(text_, selection_));
    return true;
}

bool TextInput::cut() {
    if (selection_.length == 0) return false;
    std::string taken = core::utf16::substr(text_, selection_);
    if (!replaceRangeWithText(selection_, "")) return false;
    Pasteboard::generalPasteboard().setString(taken);
    return true;
}

bool TextInput::paste() {
    auto text = Pasteboard::generalPasteboard().string();
    if (!text) return false;
    return replaceRangeWithText(selection_, *text);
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
