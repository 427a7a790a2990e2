#include "shell/ScreenExit.h"

#include "platform/ui/NavigationController.h"
#include "shell/iPadMainViewController.h"

namespace screen_exit {

void leave(ui::ViewController& screen) {
    if (auto nav = screen.navigationController()) {
        nav->popViewControllerAnimated(true);
        return;
    }
    if (iPadMainViewController::closePaneOf(screen)) return;
    iPadMainViewController::dismissPopoverOf(screen);
}

}  // namespace screen_exit
