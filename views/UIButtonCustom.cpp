#include "views/UIButtonCustom.h"

#include <algorithm>

#include "platform/ui/TextRendering.h"

void updateSizeForTitle(ui::Button& button, bool narrow) {
    static constexpr double kMaxWidth = 140;
    static constexpr double kHeight = 30;
    std::string title = button.titleForState(ui::ControlStateNormal).value_or("");
    double titleWidth = ui::text::sizeOfLines({title}, button.titleLabel().font()).width;
    ui::Rect frame = button.frame();
    frame.size = {std::min(kMaxWidth, titleWidth + (narrow ? 16 : 20)), kHeight};
    button.setFrame(frame);
}
