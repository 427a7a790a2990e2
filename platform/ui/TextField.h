#pragma once
// A one-line text input with a placeholder, optional secure entry (dots instead of the
// characters) and a delegate that may refuse edits and handles the return key.
#include <memory>

#include "platform/ui/TextInput.h"

namespace ui {

class TextField;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool textFieldShouldBeginEditing(TextField&) { return true; }
    virtual void textFieldDidBeginEditing(TextField&) {}
    virtual bool textFieldShouldEndEditing(TextField&) { return true; }
    virtual void textFieldDidEndEditing(TextField&) {}
    virtual bool textFieldShouldChangeCharactersInRangeReplacementString(TextField&, core::utf16::Range,
                                                                         const std::string&) {
        return true;
    }
    virtual bool textFieldShouldClear(TextField&) { return true; }
    virtual bool textFieldShouldReturn(TextField&) { return true; }
};

// Posted with the field as object after every change made by typing.
inline constexpr const char* kTextFieldTextDidChangeNotification = "ui.textFieldTextDidChange";

enum class TextBorderStyle { None, Line, Bezel, RoundedRect };

class TextField : public TextInput {
public:
    using TextInput::TextInput;

    const std::string& placeholder() const { return placeholder_; }
    void setPlaceholder(std::string p) { placeholder_ = std::move(p); setNeedsDisplay(); }
    bool isSecureTextEntry() const { return secure_; }
    void setSecureTextEntry(bool on) { secure_ = on; setNeedsDisplay(); }
    TextBorderStyle borderStyle() const { return border_; }
    void setBorderStyle(TextBorderStyle s) { border_ = s; setNeedsDisplay(); }
    std::shared_ptr<TextFieldDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<TextFieldDelegate> d) { delegate_ = std::move(d); }

    // The return key: asks the delegate, then sends EditingDidEndOnExit.
    void returnKey() override;
    // The clear button.
    void clear();
    // What is drawn: the text, dots for secure entry, or the placeholder when empty.
    std::string displayedText() const;

    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    bool shouldBeginEditing() override;
    void didBeginEditing() override;
    bool shouldEndEditing() override;
    void didEndEditing() override;
    bool shouldChangeTextInRange(core::utf16::Range range, const std::string& replacement) override;
    void textDidChange() override;

private:
    std::string placeholder_;
    bool secure_ = false;
    TextBorderStyle border_ = TextBorderStyle::None;
    std::weak_ptr<TextFieldDelegate> delegate_;
};

}  // namespace ui
