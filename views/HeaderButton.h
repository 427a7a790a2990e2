#pragma once
// The buttons of a screen's header bar: titled in white on the stretchable header pictures
// ("Header_Back", "Header_Button", "Header_Button_Done", with their "_Landscape" forms on the
// phone in landscape), 30 points high, 24 on the phone in landscape, sized to their titles.
#include <functional>
#include <memory>
#include <string>

#include "platform/core/Device.h"
#include "platform/ui/Button.h"

namespace header_button {

enum class Kind { Back, Plain, Done };

// True on the phone in landscape, where the header is lower.
bool landscapePhone(core::Orientation o);

// A header button with that title, laid out for the device's orientation and sized to its
// title; a tap calls action.
std::shared_ptr<ui::Button> make(const std::string& title, Kind kind, std::function<void()> action);

// Height and picture for the orientation (origin and width kept).
void layout(ui::Button& button, Kind kind, core::Orientation o);

}  // namespace header_button
