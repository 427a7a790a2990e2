#pragma once
// Keys reaching the first responder as a keyboard would send them: text is inserted, "\n" is
// the return key and "\b" deletes backwards. False when no text input is first responder.
#include <string>

namespace ui {

bool typeIntoFirstResponder(const std::string& text);

}  // namespace ui
