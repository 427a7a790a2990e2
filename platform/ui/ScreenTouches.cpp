#include "platform/ui/ScreenTouches.h"

#include <map>
#include <memory>

#include "platform/ui/Application.h"
#include "platform/ui/Window.h"

namespace ui::screenTouches {

namespace {

std::map<int, std::weak_ptr<Window>>& owners() {
    static auto* map = new std::map<int, std::weak_ptr<Window>>;
    return *map;
}

Point inWindow(const Window& w, Point p) { return {p.x - w.frame().x(), p.y - w.frame().y()}; }

}  // namespace

bool down(int finger, Point p) {
    auto windows = Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        Point local = inWindow(**it, p);
        (*it)->layoutIfNeeded();  // the window is chosen by what it shows once laid out
        if (!(*it)->hitTest(local, nullptr)) continue;
        owners()[finger] = *it;
        (*it)->touchDown(finger, local);
        return true;
    }
    return false;
}

void move(int finger, Point p) {
    auto it = owners().find(finger);
    if (it == owners().end()) return;
    if (auto w = it->second.lock()) w->touchMove(finger, inWindow(*w, p));
}

void up(int finger, Point p) {
    auto it = owners().find(finger);
    if (it == owners().end()) return;
    auto w = it->second.lock();
    owners().erase(it);
    if (w) w->touchUp(finger, inWindow(*w, p));
}

bool tap(int finger, Point p) {
    if (!down(finger, p)) return false;
    up(finger, p);
    return true;
}

}  // namespace ui::screenTouches
