#pragma once
// Leaving a friend picker for the conversation it chose: on the tablet the picker's pane makes
// way for the chat's; on the phone the chat takes the picker's place on the navigation stack,
// so that going back leads to the screen the picker was opened from.
#include "platform/ui/ViewController.h"

namespace picker_exit {

void showChatInPlaceOf(ui::ViewController& picker, const ui::ViewControllerPtr& chat);

}  // namespace picker_exit
