#include "SDK/model/CellLayout.h"

#include <algorithm>
#include <cmath>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorPhotoMosaic.h"
#include "platform/core/Device.h"
#include "platform/gfx/AttributedString.h"
#include "platform/gfx/TextLayout.h"

namespace model {

namespace {
constexpr float kGap = 6;
constexpr float kTabletColumn = 480;
constexpr float kNarrowInset = 66;
}  // namespace

ColumnWidths feedColumnWidths() {
    auto p = core::Device::profile();
    if (p->idiom == core::Idiom::Tablet) return {kTabletColumn, kTabletColumn};
    return {320, static_cast<float>(p->screenHeight)};
}

ColumnWidths narrowTextWidths() {
    auto p = core::Device::profile();
    if (p->idiom == core::Idiom::Tablet) return {414, kTabletColumn - kNarrowInset};
    return {254, static_cast<float>(p->screenHeight) - kNarrowInset};
}

bool isPhotoAttachment(const TamorAttachment& a) { return a.photo || a.posted_photo; }

bool hasPhotoAttachment(const TamorList<TamorAttachment>& list) {
    return list && std::any_of(list->begin(), list->end(), [](const auto& a) { return a && isPhotoAttachment(*a); });
}

float layoutAttachmentBlock(TamorList<TamorAttachment>& attachments, const AttachmentSizer& sizer, bool noTextAbove) {
    if (!attachments) return 0;
    auto& list = *attachments;
    std::erase(list, nullptr);
    std::stable_partition(list.begin(), list.end(), [](const auto& a) { return isPhotoAttachment(*a); });

    const bool tablet = core::Device::isTablet();
    TamorPhotoMosaic::processThumbsForWidthHeight(list, tablet ? 408 : 248, tablet ? 320 : 248);

    float height = 0;
    float mosaicBottom = 0;
    int counted = 0;
    for (const auto& a : list) {
        if (isPhotoAttachment(*a)) {
            mosaicBottom = std::max(mosaicBottom, a->frame.y + a->frame.height);
            continue;
        }
        AttachmentFrame f = sizer(*a);
        a->frame = {0, 0, f.width, f.height};
        if (!f.shown) continue;
        height += f.height;
        ++counted;
    }
    if (counted >= 2) height += kGap * static_cast<float>(counted - 1);
    if (counted > 0 && mosaicBottom != 0) height += kGap;
    if (mosaicBottom != 0 && counted == 0 && noTextAbove) height += 4;
    return height + mosaicBottom;
}

TextSize sizeWithFont(std::string_view text, const gfx::Font& font, float maxWidth, float maxHeight) {
    if (text.empty()) return {};
    gfx::TextLayout layout(gfx::AttributedString(std::string(text), font), maxWidth);
    gfx::Size s = layout.suggestedSize(maxHeight);
    return {static_cast<float>(std::ceil(s.width)), static_cast<float>(std::ceil(s.height))};
}


}  // namespace model
