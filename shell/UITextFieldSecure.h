#pragma once
// A text field that can mask what is typed: the real text is kept aside and the field shows
// one dot per character of it.
#include <string>

#include "platform/ui/TextField.h"

class UITextFieldSecure : public ui::TextField {
public:
    using ui::TextField::TextField;

    bool isSecure = false;
    std::string secureText;

    // For a masked field, shows one "●" per UTF-16 unit of secureText (nothing when it is
    // empty); an unmasked field is left alone.
    void updateSecureText();
};
