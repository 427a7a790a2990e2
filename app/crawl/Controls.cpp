#include "app/crawl/Controls.h"

#include <algorithm>
#include <cxxabi.h>
#include <cstdlib>
#include <set>
#include <typeinfo>

#include "platform/ui/ActionSheet.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ButtonSheet.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScreenImage.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Switch.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "shell/iPadMainViewController.h"
#include "shell/iPadMenuViewController.h"
#include "views/UIFastLabel.h"
#include "views/UISegmentedControlMy.h"

namespace crawl {

namespace {

// Links inside a label are looked for on a grid this fine, in points.
constexpr double kLinkProbe = 4;
// Longer names are cut in the report.
constexpr std::size_t kLabelLength = 40;

bool shown(const ui::View& v) { return !v.isHidden() && v.alpha() > 0.01; }

std::string shorten(std::string s) {
    for (auto& c : s)
        if (c == '\n' || c == '\t' || c == '"') c = ' ';
    if (s.size() <= kLabelLength) return s;
    std::size_t cut = kLabelLength;
    while (cut > 0 && (static_cast<unsigned char>(s[cut]) & 0xC0) == 0x80) --cut;  // not inside a character
    return s.substr(0, cut) + "…";
}

// The first text a person reads inside a view (a row's title, a button's caption).
std::string firstText(const ui::View& v) {
    if (!shown(v)) return {};
    if (auto* l = dynamic_cast<const ui::Label*>(&v); l && !l->text().empty()) return l->text();
    if (auto* b = dynamic_cast<const ui::Button*>(&v); b && !b->currentTitle().empty()) return b->currentTitle();
    if (auto* f = dynamic_cast<const UIFastLabel*>(&v); f && f->attrString()) return f->attrString()->attrString.string();
    for (const auto& s : v.subviews())
        if (auto t = firstText(*s); !t.empty()) return t;
    return {};
}

// Whether a view below v is a T (with a tap recogniser, when `tappable`).
template <class T>
bool holds(const ui::View& v, bool tappable = false) {
    for (const auto& s : v.subviews()) {
        if (!shown(*s)) continue;
        if (dynamic_cast<const T*>(s.get())) {
            if (!tappable) return true;
            for (const auto& g : s->gestureRecognizers())
                if (dynamic_cast<const ui::TapGestureRecognizer*>(g.get())) return true;
        }
        if (holds<T>(*s, tappable)) return true;
    }
    return false;
}

// Whether the point p of v shows on screen: a view that clips what it holds (a list, any
// scrolled view) shows only what lies inside its bounds, so a link scrolled past its edge is
// not there for a finger, and the touch at its place goes to what shows there instead.
bool drawnAt(const ui::View& v, ui::Point p) {
    for (auto s = v.superview(); s; s = s->superview())
        if (s->clipsToBounds() && !s->bounds().contains(v.convertPointToView(p, s.get()))) return false;
    return true;
}

class Collector {
public:
    Collector(const ui::Window& window, bool overlay, std::vector<Target>& out)
        : window_(window), out_(out), overlay_(overlay) {
        if (auto tablet = iPadMainViewController::Instance())
            if (auto menu = tablet->menuViewController(); menu && menu->isViewLoaded()) {
                menuTable_ = menu->table().get();
                menuView_ = menu->view().get();
            }
    }

    void walk(ui::View& v, bool inMenu, bool inShell) {
        if (!shown(v)) return;
        if (!v.isUserInteractionEnabled()) {
            // A touch there lands on what holds it: only links drawn inside are looked for, to
            // show whether they answer.
            linksOnly(v, inMenu);
            return;
        }
        inMenu = inMenu || &v == menuTable_;
        inShell = inShell || inMenu || &v == menuView_ || dynamic_cast<ui::TabBar*>(&v);
        shell_ = inShell;
        if (visit(v, inMenu)) return;
        for (const auto& s : v.subviews()) walk(*s, inMenu, inShell);
    }

private:
    void add(ui::View& v, std::string kind, std::string label, ui::Rect local, bool inMenu, bool longPress = false) {
        const ui::Rect r = v.convertRectToView(local, nullptr);
        Target t;
        t.kind = std::move(kind);
        t.label = shorten(label.empty() ? classOf(v) : std::move(label));
        t.at = {r.midX() + window_.frame().x(), r.midY() + window_.frame().y()};
        t.longPress = longPress;
        t.view = v.self<ui::View>();
        t.navigation = inMenu;
        t.shell = shell_;
        t.overlay = overlay_;
        out_.push_back(std::move(t));
    }

    // Answers true when the view's subviews are covered by what was added for it.
    bool visit(ui::View& v, bool inMenu) {
        if (auto* sheet = dynamic_cast<ui::ButtonSheet*>(&v)) {
            // Alerts and action sheets draw their own buttons; each is touched where it is drawn.
            auto* action = dynamic_cast<ui::ActionSheet*>(&v);
            for (int i = 0; i < sheet->numberOfButtons(); ++i) {
                add(v, action ? "sheet button" : "alert button", sheet->buttonTitleAtIndex(i),
                    sheet->buttonRectAtIndex(i), false);
                out_.back().sheetButton = true;
                out_.back().cancel = i == sheet->cancelButtonIndex();
                out_.back().destructive = action && i == action->destructiveButtonIndex();
            }
            return false;  // an alert's text fields
        }
        if (auto* bar = dynamic_cast<ui::TabBar*>(&v)) {
            for (std::size_t i = 0; i < bar->items().size(); ++i) {
                if (!bar->items()[i]) continue;
                add(v, "tab", bar->items()[i]->title(), bar->rectForItemAtIndex(static_cast<int>(i)), true);
                out_.back().selected = static_cast<int>(i) == bar->selectedIndex();
            }
            return true;
        }
        if (auto* seg = dynamic_cast<ui::SegmentedControl*>(&v)) {
            if (!seg->isEnabled()) return true;
            for (std::size_t i = 0; i < seg->numberOfSegments(); ++i) {
                if (!seg->isEnabledForSegmentAtIndex(i)) continue;
                std::string title = seg->titleForSegmentAtIndex(i);
                add(v, "segment", title.empty() ? "segment " + std::to_string(i + 1) : title, seg->rectForSegmentAtIndex(i),
                    inMenu);
                out_.back().selected = !seg->isMomentary() && static_cast<int>(i) == seg->selectedSegmentIndex();
            }
            return true;
        }
        if (auto* seg = dynamic_cast<UISegmentedControlMy*>(&v)) {
            if (!seg->isEnabled()) return true;
            for (std::size_t i = 0; i < seg->segments().size(); ++i) {
                auto& b = *seg->segments()[i];
                if (!shown(b) || !b.isEnabled()) continue;
                add(b, "segment", firstText(b), b.bounds(), inMenu);
                out_.back().selected = static_cast<int>(i) == seg->selectedSegmentIndex();
            }
            return true;
        }
        if (auto* label = dynamic_cast<UIFastLabel*>(&v)) {
            addLinks(*label, inMenu);
            return true;
        }
        if (dynamic_cast<ui::Slider*>(&v)) return true;  // a drag, not a tap
        if (auto* sw = dynamic_cast<ui::Switch*>(&v)) {
            if (sw->isEnabled()) add(v, "switch", nearbyText(v), v.bounds(), inMenu);
            return true;
        }
        if (auto* field = dynamic_cast<ui::TextField*>(&v)) {
            if (field->isEnabled()) {
                add(v, "field", field->placeholder().empty() ? field->text() : field->placeholder(), v.bounds(), inMenu);
                out_.back().selected = field->isFirstResponder();
            }
            return true;
        }
        if (auto* text = dynamic_cast<ui::TextView*>(&v)) {
            if (text->isEnabled()) {
                add(v, "text", text->placeholder(), v.bounds(), inMenu);
                out_.back().selected = text->isFirstResponder();
            }
            return true;
        }
        if (auto* button = dynamic_cast<ui::Button*>(&v)) {
            if (button->isEnabled()) add(v, "button", firstText(v), v.bounds(), inMenu);
            if (button->isEnabled() && out_.back().label == "Button") out_.back().label = "picture at " + where(v);
            return true;
        }
        if (auto* cell = dynamic_cast<ui::TableViewCell*>(&v)) {
            // A row that holds a switch is answered by the switch; a row of pictures without
            // text by its pictures.
            if (holds<ui::Switch>(v) || (firstText(v).empty() && holds<ui::View>(v, true))) return false;
            // A menu row at its left end, where no pane slid over the menu reaches.
            const ui::Rect b = v.bounds();
            add(v, inMenu ? "menu row" : "row", firstText(*cell), inMenu ? ui::Rect{b.x(), b.y(), 60, b.height()} : b,
                inMenu);
            return false;  // buttons and links inside the row are targets of their own
        }
        if (auto* control = dynamic_cast<ui::Control*>(&v)) {
            if (!control->isEnabled()) return true;
            // A control made of controls (an attachment block of songs and photos) is tapped
            // through its parts; one of its own is tapped itself.
            const std::size_t before = out_.size();
            for (const auto& s : v.subviews()) walk(*s, inMenu, shell_);
            if (out_.size() == before) add(v, "control", firstText(v), v.bounds(), inMenu);
            return true;
        }
        for (const auto& g : v.gestureRecognizers()) {
            if (!g || !g->isEnabled()) continue;
            // A list's own recogniser is named by the list: its rows' texts move with scrolling.
            const std::string name = dynamic_cast<ui::ScrollView*>(&v) ? classOf(v) : firstText(v);
            if (dynamic_cast<ui::TapGestureRecognizer*>(g.get())) {
                add(v, "tap", name, v.bounds(), inMenu);
                break;
            }
            if (dynamic_cast<ui::LongPressGestureRecognizer*>(g.get())) {
                add(v, "long press", name, v.bounds(), inMenu, true);
                break;
            }
        }
        return false;
    }

    // Where an untitled view sits on screen, to tell it from its neighbours.
    std::string where(ui::View& v) const {
        const ui::Rect r = v.convertRectToView(v.bounds(), nullptr);
        return std::to_string(static_cast<int>(r.midX() + window_.frame().x())) + "," +
               std::to_string(static_cast<int>(r.midY() + window_.frame().y()));
    }

    void linksOnly(ui::View& v, bool inMenu) {
        if (!shown(v)) return;
        if (auto* label = dynamic_cast<UIFastLabel*>(&v)) return addLinks(*label, inMenu);
        for (const auto& s : v.subviews()) linksOnly(*s, inMenu);
    }

    // A switch's name is the text beside it in its row.
    static std::string nearbyText(ui::View& v) {
        auto parent = v.superview();
        return parent ? firstText(*parent) : std::string{};
    }

    void addLinks(UIFastLabel& label, bool inMenu) {
        if (label.ignoreGestures() || !label.attrString()) return;
        const ui::Rect b = label.bounds();
        std::set<std::pair<std::size_t, std::size_t>> seen;
        for (double y = b.y() + kLinkProbe / 2; y < b.maxY(); y += kLinkProbe) {
            for (double x = b.x() + kLinkProbe / 2; x < b.maxX(); x += kLinkProbe) {
                auto link = label.linkAtPoint({x, y});
                // A link partly scrolled away is touched where it still shows.
                if (!link || !drawnAt(label, {x, y}) || !seen.insert({link->range.location, link->range.length}).second) continue;
                std::string name = link->url.empty() ? link->stringUrl : link->url;
                add(label, "link", name, {x - 1, y - 1, 2, 2}, inMenu);
            }
        }
    }

    const ui::Window& window_;
    std::vector<Target>& out_;
    const ui::View* menuTable_ = nullptr;
    const ui::View* menuView_ = nullptr;
    bool shell_ = false;
    bool overlay_ = false;
};

// Whether a touch at the target's point reaches its view (or something inside it).
bool reachable(const Target& t) {
    auto view = t.view.lock();
    if (!view) return false;
    const gfx::Size screen = ui::screenSize();
    if (t.at.x < 0 || t.at.y < 0 || t.at.x >= screen.width || t.at.y >= screen.height) return false;
    auto windows = ui::Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        const ui::Point local{t.at.x - (*it)->frame().x(), t.at.y - (*it)->frame().y()};
        auto hit = (*it)->hitTest(local, nullptr);
        if (!hit) continue;
        if (hit.get() == view.get() || hit->isDescendantOfView(view.get())) return true;
        // A link is tried where it is drawn, whatever takes the touch there.
        return t.kind == "link" && view->isDescendantOfView(hit.get());
    }
    return false;
}

}  // namespace

std::string className(const void*, const std::type_info& type) {
    int status = 0;
    char* name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    std::string out = status == 0 && name ? name : type.name();
    std::free(name);
    if (auto colon = out.rfind("::"); colon != std::string::npos) out = out.substr(colon + 2);
    return out;
}

std::vector<Target> targetsOnScreen() {
    std::vector<Target> out;
    auto windows = ui::Application::sharedApplication().windows();
    for (auto it = windows.rbegin(); it != windows.rend(); ++it) {
        (*it)->layoutIfNeeded();
        std::vector<Target> inWindow;
        if ((*it)->windowLevel() == ui::kWindowLevelKeyboard) continue;  // typing, not tapping
        const bool overlay = (*it)->windowLevel() > ui::kWindowLevelNormal;
        Collector(**it, overlay, inWindow).walk(**it, false, false);
        std::stable_sort(inWindow.begin(), inWindow.end(), [](const Target& a, const Target& b) {
            return a.at.y != b.at.y ? a.at.y < b.at.y : a.at.x < b.at.x;
        });
        for (auto& t : inWindow)
            if (reachable(t)) out.push_back(std::move(t));
    }
    return out;
}

}  // namespace crawl
