#pragma once
// What the text field and the text view share: the text being edited with its caret or
// selection, edits as ranges of UTF-16 units, the edit menu's copy, cut and paste through the
// general pasteboard, and the first-responder dance that shows and hides the keyboard.
//
// Every edit a user makes (typing, deleting, the return key, paste, cut, replaceRange) goes
// through the delegate's should-change question with the range it replaces. Ranges are
// rounded out to whole characters, so an edit never leaves half of a surrogate pair behind; a
// range starting past the end of the text is refused. Keys reach the first responder through
// Keyboard (Keyboard.h), which both the on-screen keys and a desktop keyboard use.
#include <optional>
#include <string>

#include "platform/core/Utf16.h"
#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/Control.h"
#include "platform/ui/TextInputTraits.h"

namespace ui {

class TextInput : public Control {
public:
    using Control::Control;

    const std::string& text() const { return text_; }
    virtual void setText(std::string text);
    const gfx::Font& font() const { return font_; }
    void setFont(const gfx::Font& f) { font_ = f; setNeedsDisplay(); }
    const gfx::Color& textColor() const { return textColor_; }
    void setTextColor(const gfx::Color& c) { textColor_ = c; setNeedsDisplay(); }
    TextAlignment textAlignment() const { return alignment_; }
    void setTextAlignment(TextAlignment a) { alignment_ = a; setNeedsDisplay(); }
    bool isEditing() const { return isFirstResponder(); }
    KeyboardType keyboardType() const { return keyboardType_; }
    void setKeyboardType(KeyboardType t) { keyboardType_ = t; }
    ReturnKeyType returnKeyType() const { return returnKeyType_; }
    void setReturnKeyType(ReturnKeyType t) { returnKeyType_ = t; }
    AutocapitalizationType autocapitalizationType() const { return autocapitalization_; }
    void setAutocapitalizationType(AutocapitalizationType t) { autocapitalization_ = t; }

    // The caret is a selection of length 0. Setting it clamps to the text and rounds out to
    // whole characters; setText puts the caret at the end.
    core::utf16::Range selectedRange() const { return selection_; }
    void setSelectedRange(core::utf16::Range range);
    void selectAll();
    bool hasText() const { return !text_.empty(); }

    // Typing: the replacement goes through the delegate's should-change question first.
    // insertText replaces the selection; deleteBackward removes the selection, or the
    // character before the caret (both units of a surrogate pair).
    void insertText(const std::string& text);
    void deleteBackward();
    virtual void returnKey() = 0;
    // Replaces the units of the range as a user edit would (asking the delegate). Answers
    // whether the text changed; false when refused or when the range starts past the end.
    bool replaceRangeWithText(core::utf16::Range range, const std::string& replacement);

    // The edit menu, through the general pasteboard. Copy and cut need a selection; paste
    // replaces the selection with the pasteboard's text. Each answers whether it acted.
    bool copy();
    bool cut();
    bool paste();

    bool canBecomeFirstResponder() const override { return isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;

protected:
    // The delegate's answers and notices, per kind of input.
    virtual bool shouldBeginEditing() { return true; }
    virtual void didBeginEditing() {}
    virtual bool shouldEndEditing() { return true; }
    virtual void didEndEditing() {}
    virtual bool shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) = 0;
    virtual void textDidChange() {}
    // Replaces the units of the range without asking; the caret goes after the replacement.
    void replaceRange(core::utf16::Range range, const std::string& replacement);
    // The range rounded out to whole characters and clamped to the text; nothing when it
    // starts past the end.
    std::optional<core::utf16::Range> wholeCharacters(core::utf16::Range range) const;
    // Called after the selection moved (not after edits, which report textDidChange).
    virtual void selectionDidChange() {}

    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    std::string text_;
    core::utf16::Range selection_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
};

}  // namespace ui
