#pragma once
// What the text field and the text view share: the text being edited with its caret at the
// end, edits as ranges of UTF-16 units, and the first-responder dance that shows and hides the
// keyboard. Typing is simulated with insertText, deleteBackward and the return key.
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

    // Typing: the replacement goes through the delegate's should-change question first.
    void insertText(const std::string& text);
    void deleteBackward();
    virtual void returnKey() = 0;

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
    // Replaces the units of the range without asking.
    void replaceRange(core::utf16::Range range, const std::string& replacement);

    void touchesEnded(const TouchSet& touches, const Event& event) override;

private:
    std::string text_;
    gfx::Font font_ = gfx::Font::systemFont(17);
    gfx::Color textColor_ = gfx::Color::black();
    TextAlignment alignment_ = TextAlignment::Left;
    KeyboardType keyboardType_ = KeyboardType::Default;
    ReturnKeyType returnKeyType_ = ReturnKeyType::Default;
    AutocapitalizationType autocapitalization_ = AutocapitalizationType::Sentences;
};

}  // namespace ui
