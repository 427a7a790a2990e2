#pragma once
// What a form table asks of its screen: how many fields there are and, for each, its
// placeholder, first value, keyboard and whether it is masked.
#include <string>

#include "platform/ui/TextInputTraits.h"

class UITextFieldTableDelegate {
public:
    virtual ~UITextFieldTableDelegate() = default;
    virtual int fieldCount() = 0;
    virtual std::string placeholderNameForField(int index) = 0;
    virtual std::string textForField(int index) = 0;
    virtual ui::KeyboardType keyboardType(int index) = 0;
    virtual bool isFieldSecure(int index) = 0;
};
