#include "views/CommentInputBar.h"

#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Font.h"
#include "platform/gfx/Image.h"
#include "platform/ui/Keyboard.h"

namespace comment_input_bar {

namespace {

const gfx::Color kBarBackground = gfx::Color::rgb255(226, 231, 237);

}  // namespace

Parts make(double width, double height, std::shared_ptr<ui::Button> send) {
    Parts p;
    p.bar = std::make_shared<ui::View>(ui::Rect{0, height - 50, width, 50});
    p.bar->setBackgroundColor(kBarBackground);
    p.bar->setAlpha(0);
    p.background = std::make_shared<ui::ImageView>(ui::Rect{8, 16, width - 81, 29});
    p.background->setImage(gfx::Image::named("InputField").stretchable(15, 16));
    p.clipping = std::make_shared<ui::View>(ui::Rect{8, 17, width - 81, 26});
    p.clipping->setClipsToBounds(true);
    p.field = std::make_shared<ui::GrowingTextView>(ui::Rect{0, -4, width - 81, 34});
    p.clipping->addSubview(p.field);
    p.send = std::move(send);
    p.send->setFrame({width - 68, 13, 60, 30});
    p.send->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleTopMargin);
    p.send->setTitleColorForState(gfx::Color::rgb255(43, 88, 122), ui::ControlStateNormal);
    p.send->setTitleColorForState(gfx::Color::rgb255(160, 170, 185), ui::ControlStateDisabled);
    p.send->setEnabled(false);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{p.background, p.clipping, p.send})
        p.bar->addSubview(v);
    return p;
}

void setUpField(ui::GrowingTextView& field, const std::shared_ptr<ui::GrowingTextViewDelegate>& delegate) {
    field.setPlaceholder(core::Strings::localized("Write a comment"));
    field.setContentInset({0, 5, 0, 5});
    field.setMinNumberOfLines(1);
    field.setMaxNumberOfLines(3);
    field.setFont(gfx::Font("Helvetica", 15));
    field.setDelegate(delegate);
    field.internalTextView()->setScrollIndicatorInsets({5, 0, 5, 0});
}

void layout(const Parts& p, double barWidth, double fieldHeight, bool retype) {
    const double w = barWidth - 81;
    p.clipping->setFrame({8, 17, w, fieldHeight - 8});
    p.background->setFrame({8, 16, w, fieldHeight - 5});
    p.send->setFrame({barWidth - 68, fieldHeight - 34 + 13, 60, 30});

    ui::View::setAnimationsEnabled(false);
    p.field->setFrame({0, -4, w, p.field->frame().height()});
    p.field->layoutSubviews();
    if (retype) p.field->setText(p.field->text());
    ui::View::setAnimationsEnabled(true);
}

bool hasText(const std::string& text) { return text.find_first_not_of(" \n") != std::string::npos; }

double keyboardDuration(const core::Notification& n) {
    return n.userInfo.is_object() ? n.userInfo.value(ui::kKeyboardAnimationDurationUserInfoKey, 0.25) : 0.25;
}

double keyboardExtraSpace(const core::Notification& n, ui::Size& keyboardSize, double portrait, double landscape) {
    if (n.userInfo.is_object() && n.userInfo.contains(ui::kKeyboardFrameEndUserInfoKey))
        keyboardSize = ui::rectFromJson(n.userInfo[ui::kKeyboardFrameEndUserInfoKey]).size;
    if (core::Device::isTablet()) return 0;
    if (core::isLandscape(core::Device::orientation())) return keyboardSize.width - landscape;
    return keyboardSize.height - portrait;
}

}  // namespace comment_input_bar
