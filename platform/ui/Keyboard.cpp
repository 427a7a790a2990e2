#include "platform/ui/Keyboard.h"

#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextInput.h"
#include "platform/ui/TextRendering.h"
#include "platform/ui/Touch.h"
#include "platform/ui/Window.h"

namespace ui {

namespace {

enum class KeyAction { Text, Delete, Return };

struct Key {
    Rect frame;
    std::string label;
    KeyAction action = KeyAction::Text;
    std::string text;
};

// A plain layout: three rows of letters, delete at the end of the third, then space and
// return. Enough to type with a finger or a mouse; a desktop keyboard types everything else.
std::vector<Key> layoutKeys(Size size) {
    const std::vector<std::string> rows = {"qwertyuiop", "asdfghjkl", "zxcvbnm"};
    constexpr double kGap = 6;
    double rowHeight = (size.height - kGap * 5) / 4;
    double keyWidth = (size.width - kGap * 11) / 10;
    std::vector<Key> keys;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        double y = kGap + r * (rowHeight + kGap);
        double n = static_cast<double>(rows[r].size());
        double x = (size.width - n * keyWidth - (n - 1) * kGap) / 2;
        for (char c : rows[r]) {
            std::string s(1, c);
            keys.push_back({{x, y, keyWidth, rowHeight}, s, KeyAction::Text, s});
            x += keyWidth + kGap;
        }
        if (r == 2) keys.push_back({{x, y, size.width - kGap - x, rowHeight}, "←", KeyAction::Delete, {}});
    }
    double y = kGap + 3 * (rowHeight + kGap);
    double returnWidth = keyWidth * 2 + kGap;
    keys.push_back({{kGap, y, size.width - 3 * kGap - returnWidth, rowHeight}, "space", KeyAction::Text, " "});
    keys.push_back({{size.width - kGap - returnWidth, y, returnWidth, rowHeight}, "return", KeyAction::Return, {}});
    return keys;
}

// The keys: a tap types through the keyboard's one entry point.
class KeysView : public View {
public:
    using View::View;

    void drawRect(gfx::Context& context, const Rect&) override {
        Rect all = bounds();
        context.setFillColor(gfx::Color::rgb255(209, 213, 219));
        context.fillRect(all);
        auto font = gfx::Font::systemFont(all.height() > 250 ? 22 : 18);
        for (const auto& key : layoutKeys(all.size)) {
            context.setFillColor(key.action == KeyAction::Text ? gfx::Color::white() : gfx::Color::rgb255(172, 179, 188));
            context.beginPath();
            context.addRoundedRect(key.frame, 5);
            context.fillPath();
            text::drawLines(context, {key.label}, font, gfx::Color::black(), TextAlignment::Center, key.frame);
        }
    }

    void touchesEnded(const TouchSet& touches, const Event& event) override {
        View::touchesEnded(touches, event);
        Point p = touches.front()->locationInView(this);
        for (const auto& key : layoutKeys(bounds().size)) {
            if (!key.frame.contains(p)) continue;
            auto& keyboard = Keyboard::shared();
            switch (key.action) {
            case KeyAction::Text: keyboard.insertText(key.text); break;
            case KeyAction::Delete: keyboard.deleteBackward(); break;
            case KeyAction::Return: keyboard.returnKey(); break;
            }
            return;
        }
    }
};

// The keyboard's window keeps to its strip of the screen when the interface turns.
class KeyboardWindow : public Window {
public:
    using Window::Window;
    Rect frameForInterfaceBounds(const Rect& screen) const override {
        auto profile = core::Device::profile();
        double h = Keyboard::heightFor(profile->idiom, profile->orientation);
        return {0, screen.height() - h, screen.width(), h};
    }
};

}  // namespace

Keyboard& Keyboard::shared() {
    // Never destroyed: its window must not outlive the application's bookkeeping at exit.
    static Keyboard* keyboard = new Keyboard;
    return *keyboard;
}

double Keyboard::heightFor(core::Idiom idiom, core::Orientation o) {
    bool landscape = core::isLandscape(o);
    if (idiom == core::Idiom::Tablet) return landscape ? 352 : 264;
    return landscape ? 162 : 216;
}

Rect Keyboard::screenRectFromInterfaceRect(const Rect& r, core::Orientation o) {
    Rect screen = Screen::mainScreen().bounds();
    double W = screen.width(), H = screen.height();
    switch (o) {
    case core::Orientation::Portrait: return r;
    case core::Orientation::PortraitUpsideDown: return {W - r.maxX(), H - r.maxY(), r.width(), r.height()};
    // The interface's bottom lies along the screen's left edge.
    case core::Orientation::LandscapeRight: return {W - r.maxY(), r.x(), r.height(), r.width()};
    // ...and along its right edge.
    case core::Orientation::LandscapeLeft: return {r.y(), H - r.maxX(), r.height(), r.width()};
    }
    return r;
}

Rect Keyboard::interfaceRectFromScreenRect(const Rect& r, core::Orientation o) {
    Rect screen = Screen::mainScreen().bounds();
    double W = screen.width(), H = screen.height();
    switch (o) {
    case core::Orientation::Portrait: return r;
    case core::Orientation::PortraitUpsideDown: return {W - r.maxX(), H - r.maxY(), r.width(), r.height()};
    case core::Orientation::LandscapeRight: return {r.y(), W - r.maxX(), r.height(), r.width()};
    case core::Orientation::LandscapeLeft: return {H - r.maxY(), r.x(), r.height(), r.width()};
    }
    return r;
}

Rect Keyboard::shownFrame(core::Orientation o) const {
    Rect screen = Screen::mainScreen().boundsForInterfaceOrientation(o);
    double h = heightFor(core::Device::profile()->idiom, o);
    return {0, screen.height() - h, screen.width(), h};
}

Rect Keyboard::hiddenFrame(core::Orientation o) const {
    Rect shown = shownFrame(o);
    return shown.offset(0, shown.height());
}

Rect Keyboard::frame() const {
    auto o = core::Device::orientation();
    return visible_ ? shownFrame(o) : hiddenFrame(o);
}

Rect Keyboard::currentFrame() const { return frame().offset(0, visible_ ? interactiveOffset() : 0); }

void Keyboard::ensureWindow() {
    if (window_) return;
    Rect f = shownFrame(core::Device::orientation());
    window_ = std::make_shared<KeyboardWindow>(f);
    window_->setWindowLevel(kWindowLevelKeyboard);
    keys_ = std::make_shared<KeysView>(Rect{0, 0, f.width(), f.height()});
    window_->addSubview(keys_);
}

std::shared_ptr<View> Keyboard::keyboardView() const { return keys_; }
std::shared_ptr<Window> Keyboard::window() const { return window_; }

double Keyboard::interactiveOffset() const { return keys_ ? keys_->frame().y() : 0; }

bool Keyboard::endInteractiveDrag() {
    if (!visible_ || interactiveOffset() == 0) return false;
    auto responder = View::firstResponder();
    if (responder) responder->resignFirstResponder();
    if (responder && responder->isFirstResponder()) {
        // The input kept its focus (its delegate said no): the keys go back to their place.
        keys_->setFrame({0, 0, keys_->frame().width(), keys_->frame().height()});
        return false;
    }
    hide();  // nothing if the resignation already hid it
    return true;
}

void Keyboard::show() {
    if (visible_) return;
    auto o = core::Device::orientation();
    ensureWindow();
    Rect shown = shownFrame(o);
    window_->setFrame(shown);
    keys_->setFrame({0, 0, shown.width(), shown.height()});
    window_->setHidden(false);
    visible_ = true;
    announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification, screenRectFromInterfaceRect(hiddenFrame(o), o),
             screenRectFromInterfaceRect(shown, o));
}

void Keyboard::hide() {
    if (!visible_) return;
    auto o = core::Device::orientation();
    Rect from = currentFrame();
    visible_ = false;
    if (window_) window_->setHidden(true);
    announce(kKeyboardWillHideNotification, kKeyboardDidHideNotification, screenRectFromInterfaceRect(from, o),
             screenRectFromInterfaceRect(hiddenFrame(o), o));
}

void Keyboard::interfaceDidTurn(core::Orientation old) {
    if (!visible_) return;
    auto o = core::Device::orientation();
    Rect shown = shownFrame(o);
    if (window_) window_->setFrame(shown);
    if (keys_) keys_->setFrame({0, 0, shown.width(), shown.height()});
    announce(kKeyboardWillShowNotification, kKeyboardDidShowNotification,
             screenRectFromInterfaceRect(shownFrame(old), old), screenRectFromInterfaceRect(shown, o));
}

void Keyboard::announce(const char* will, const char* did, const Rect& begin, const Rect& end) {
    nlohmann::json info = {{kKeyboardFrameBeginUserInfoKey, rectToJson(begin)},
                           {kKeyboardFrameEndUserInfoKey, rectToJson(end)},
                           {kKeyboardAnimationDurationUserInfoKey, kAnimationDuration},
                           {kKeyboardAnimationCurveUserInfoKey, 7}};
    auto& loop = core::RunLoop::main();
    if (didTimer_) loop.cancelTimer(didTimer_);
    core::NotificationCenter::defaultCenter().post(will, nullptr, info);
    didTimer_ = loop.addTimer(kAnimationDuration, 0, [this, name = std::string(did), info] {
        didTimer_ = 0;
        core::NotificationCenter::defaultCenter().post(name, nullptr, info);
    });
}

void Keyboard::resetForTesting() {
    if (didTimer_) core::RunLoop::main().cancelTimer(didTimer_);
    didTimer_ = 0;
    visible_ = false;
    if (window_) window_->setHidden(true);
    if (keys_ && window_) keys_->setFrame({0, 0, window_->bounds().width(), window_->bounds().height()});
}

std::shared_ptr<TextInput> Keyboard::focusedInput() {
    return std::dynamic_pointer_cast<TextInput>(View::firstResponder());
}

bool Keyboard::insertText(const std::string& text) {
    auto input = focusedInput();
    if (input) input->insertText(text);
    return input != nullptr;
}

bool Keyboard::deleteBackward() {
    auto input = focusedInput();
    if (input) input->deleteBackward();
    return input != nullptr;
}

bool Keyboard::returnKey() {
    auto input = focusedInput();
    if (input) input->returnKey();
    return input != nullptr;
}

bool Keyboard::copy() {
    auto input = focusedInput();
    return input && input->copy();
}

bool Keyboard::cut() {
    auto input = focusedInput();
    return input && input->cut();
}

bool Keyboard::paste() {
    auto input = focusedInput();
    return input && input->paste();
}

bool Keyboard::selectAll() {
    auto input = focusedInput();
    if (input) input->selectAll();
    return input != nullptr;
}

}  // namespace ui
