#pragma once
// A button: a title, an image and a background image for each state (a state without its own
// falls back to the normal one), drawn over the whole bounds with the background stretched by
// its caps and the image and title centred side by side. The title label and the image view
// carry the drawing attributes (font, shadow offset, content mode) and are laid out by the
// button; they are drawn by it rather than added as subviews.
#include <map>
#include <memory>
#include <optional>
#include <string>

#include "platform/gfx/Image.h"
#include "platform/ui/Control.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace ui {

enum class ButtonType { Custom, RoundedRect, DetailDisclosure, InfoLight, InfoDark, ContactAdd };

class Button : public Control {
public:
    explicit Button(ButtonType type = ButtonType::Custom);
    static std::shared_ptr<Button> buttonWithType(ButtonType type);
    ButtonType buttonType() const { return type_; }

    void setTitleForState(const std::string& title, unsigned state);
    void setTitleColorForState(const gfx::Color& color, unsigned state);
    void setTitleShadowColorForState(const gfx::Color& color, unsigned state);
    void setImageForState(const gfx::Image& image, unsigned state);
    void setBackgroundImageForState(const gfx::Image& image, unsigned state);
    std::optional<std::string> titleForState(unsigned state) const;
    std::optional<gfx::Color> titleColorForState(unsigned state) const;
    gfx::Image imageForState(unsigned state) const;
    gfx::Image backgroundImageForState(unsigned state) const;

    std::string currentTitle() const { return titleForState(state()).value_or(""); }
    gfx::Color currentTitleColor() const;
    gfx::Image currentImage() const { return imageForState(state()); }
    gfx::Image currentBackgroundImage() const { return backgroundImageForState(state()); }

    Label& titleLabel() { return *titleLabel_; }
    ImageView& imageView() { return *imageView_; }
    EdgeInsets contentEdgeInsets() const { return contentInsets_; }
    void setContentEdgeInsets(const EdgeInsets& e) { contentInsets_ = e; setNeedsLayout(); }
    EdgeInsets titleEdgeInsets() const { return titleInsets_; }
    void setTitleEdgeInsets(const EdgeInsets& e) { titleInsets_ = e; setNeedsLayout(); }
    EdgeInsets imageEdgeInsets() const { return imageInsets_; }
    void setImageEdgeInsets(const EdgeInsets& e) { imageInsets_ = e; setNeedsLayout(); }

    void layoutSubviews() override;
    Size sizeThatFits(Size size) const override;
    void drawRect(gfx::Context& context, const Rect& rect) override;

protected:
    void stateDidChange() override;

private:
    template <class T>
    static std::optional<T> lookup(const std::map<unsigned, T>& table, unsigned state);
    void refresh();

    ButtonType type_;
    std::map<unsigned, std::string> titles_;
    std::map<unsigned, gfx::Color> titleColors_;
    std::map<unsigned, gfx::Color> shadowColors_;
    std::map<unsigned, gfx::Image> images_;
    std::map<unsigned, gfx::Image> backgrounds_;
    std::shared_ptr<Label> titleLabel_;
    std::shared_ptr<ImageView> imageView_;
    EdgeInsets contentInsets_;
    EdgeInsets titleInsets_;
    EdgeInsets imageInsets_;
};

}  // namespace ui
