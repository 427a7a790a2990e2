#include "platform/gfx/PangoText.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

#include "platform/gfx/FontSystem.h"

namespace gfx::pango {
namespace {

std::uint16_t channel(double v) { return static_cast<std::uint16_t>(std::lround(std::clamp(v, 0.0, 1.0) * 65535)); }

void insert(PangoAttrList* list, PangoAttribute* attr, std::size_t start, std::size_t end) {
    attr->start_index = static_cast<guint>(start);
    attr->end_index = static_cast<guint>(end);
    pango_attr_list_insert(list, attr);
}

}  // namespace

PangoLayout* newLayout(const AttributedString& text, double width, std::vector<std::uint32_t>& unitToByte) {
    // Pango takes only valid UTF-8: invalid bytes become U+FFFD, one unit each, as everywhere
    // else in our UTF-16 counting. The same pass records where each unit starts.
    const std::string& src = text.string();
    std::string clean;
    clean.reserve(src.size());
    unitToByte.clear();
    unitToByte.reserve(text.length() + 1);
    for (std::size_t i = 0; i < src.size();) {
        char32_t cp = core::utf16::decode(src, i);
        unitToByte.push_back(static_cast<std::uint32_t>(clean.size()));
        if (cp >= 0x10000) unitToByte.push_back(static_cast<std::uint32_t>(clean.size()));
        core::utf16::append(clean, cp);
    }
    unitToByte.push_back(static_cast<std::uint32_t>(clean.size()));
    auto byteFor = [&](std::size_t unit) { return unitToByte[std::min(unit, unitToByte.size() - 1)]; };

    PangoLayout* layout = pango_layout_new(fonts::threadContext());
    pango_layout_set_text(layout, clean.data(), static_cast<int>(clean.size()));
    if (width > 0) {
        pango_layout_set_width(layout, static_cast<int>(std::lround(width * PANGO_SCALE)));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    }
    pango_layout_set_spacing(layout, static_cast<int>(std::lround(text.lineSpacing() * PANGO_SCALE)));

    PangoAttrList* attrs = pango_attr_list_new();
    // A word broken for want of room breaks as it stands, without an added hyphen.
    insert(attrs, pango_attr_insert_hyphens_new(FALSE), 0, clean.size());
    for (const auto& run : text.runs()) {
        std::size_t s = byteFor(run.range.location), e = byteFor(run.range.end());
        if (s >= e) continue;
        insert(attrs, pango_attr_font_desc_new(run.attributes.font.description()), s, e);
        if (const auto& c = run.attributes.color) {
            insert(attrs, pango_attr_foreground_new(channel(c->r), channel(c->g), channel(c->b)), s, e);
            if (c->a < 1) insert(attrs, pango_attr_foreground_alpha_new(channel(c->a)), s, e);
        }
    }
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
    return layout;
}

}  // namespace gfx::pango
