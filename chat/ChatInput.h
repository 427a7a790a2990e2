#pragma once
// The message input of the conversation's bottom bar: a text view that grows from one line to
// three, with its placeholder. It is the one place the screen touches the platform's text
// view, so a richer growing view can take its place here alone.
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/Label.h"
#include "platform/ui/TextView.h"

class ChatInput : public ui::View, public ui::TextViewDelegate {
public:
    static constexpr double kOneLineHeight = 34;
    static constexpr int kMaxLines = 3;

    static std::shared_ptr<ChatInput> create(const ui::Rect& frame);
    explicit ChatInput(const ui::Rect& frame);

    const std::string& text() const { return textView_->text(); }
    void setText(const std::string& text);
    void setPlaceholder(const std::string& placeholder);
    void setFont(const gfx::Font& font);
    const std::shared_ptr<ui::TextView>& textView() const { return textView_; }

    // The height the text needs at the current width, one to three lines.
    double measuredHeight() const;
    // Told the new height when the text's lines change, and every change of text.
    std::function<void(double height)> onHeightChange;
    std::function<void()> onTextChange;
    // Asked before each edit with the text that would replace the selection; false refuses it.
    std::function<bool(const std::string& replacement)> onShouldChange;

    void layoutSubviews() override;
    void textViewDidChange(ui::TextView&) override;
    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView&, core::utf16::Range,
                                                        const std::string& replacement) override;

private:
    void loadContent();
    void refresh();
    std::shared_ptr<ui::TextView> textView_;
    std::shared_ptr<ui::Label> placeholder_;
    double height_ = kOneLineHeight;
};
