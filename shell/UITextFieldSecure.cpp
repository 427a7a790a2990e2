#include "shell/UITextFieldSecure.h"

#include "platform/core/Utf16.h"

void UITextFieldSecure::updateSecureText() {
    if (!isSecure) return;
    std::string dots;
    for (std::size_t n = core::utf16::length(secureText); n > 0; --n) dots += "\u25CF";
    setText(std::move(dots));
}
