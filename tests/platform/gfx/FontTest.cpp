#include <gtest/gtest.h>

#include <pango/pangocairo.h>

#include "platform/gfx/Font.h"
#include "platform/gfx/FontSystem.h"

using namespace gfx;

namespace {

std::string resolvedFamily(const Font& f) {
    PangoFont* font = pango_context_load_font(fonts::threadContext(), f.description());
    PangoFontDescription* d = pango_font_describe(font);
    std::string family = pango_font_description_get_family(d);
    if (pango_font_description_get_weight(d) >= PANGO_WEIGHT_BOLD) family += " Bold";
    pango_font_description_free(d);
    g_object_unref(font);
    return family;
}

}  // namespace

TEST(Font, PlatformNamesMapToTheFaceWithTheSameMetrics) {
    struct Case {
        const char* name;
        const char* family;
    };
    const Case cases[] = {
        {"Helvetica", "Liberation Sans"},
        {"Helvetica-Bold", "Liberation Sans Bold"},
        {"HelveticaNeue", "Liberation Sans"},
        {"HelveticaNeue-Bold", "Liberation Sans Bold"},
        {"Arial-BoldMT", "Liberation Sans Bold"},
        {"NoSuchFace", "Liberation Sans"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(resolvedFamily(Font(c.name, 16)), c.family);
    }
}

TEST(Font, MetricsScaleWithSizeAndFontsAreShared) {
    Font f("Helvetica", 16);
    // Liberation Sans: ascent 0.905 em, descent 0.212 em, line gap 0.033 em.
    EXPECT_NEAR(f.ascender(), 0.905 * 16, 0.02);
    EXPECT_NEAR(f.descender(), -0.212 * 16, 0.02);
    EXPECT_NEAR(f.leading(), 0.033 * 16, 0.02);
    EXPECT_NEAR(f.lineHeight(), f.ascender() - f.descender() + f.leading(), 1e-9);
    EXPECT_NEAR(Font("Helvetica", 32).ascender(), 2 * f.ascender(), 0.02);
    EXPECT_EQ(f, Font("Helvetica", 16));
    EXPECT_EQ(Font::systemFont(16), f);
    EXPECT_EQ(Font().pointSize(), 12);
    EXPECT_EQ(Font("Helvetica", -3).pointSize(), 12);  // nonsense sizes fall back
}
