#pragma once
// A picker's way back: after handing over what was picked, the screens opened between the
// delegate's screen and the picker leave the navigation stack and the picker pops itself, so
// the member lands on the screen that asked. Without the delegate's screen in the stack the
// picker only pops.
#include <memory>

#include "platform/ui/ViewController.h"

void returnToDelegateScreen(ui::ViewController& picker, const std::shared_ptr<ui::ViewController>& delegateScreen);

// Opens screen from a list: pushed on the list's own stack; without one, on the tablet as a
// new pane next to from (the list's owner pane, or the list), on the phone on the root's
// current stack.
void openScreenFromList(const ui::ViewControllerPtr& screen, ui::ViewController& list,
                        const ui::ViewControllerPtr& from);
