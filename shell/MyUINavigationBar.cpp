#include "shell/MyUINavigationBar.h"

void MyUINavigationBar::setFrame(const ui::Rect& frame) {
    ui::Size size = frame.size;
    if (auto parent = superview()) size = parent->bounds().size;
    CustomBackgroundNavigationBar::setFrame({xPos_, 0, size.width, size.height});
}

void MyUINavigationBar::didMoveToSuperview() {
    if (superview()) setFrame(frame());
}
