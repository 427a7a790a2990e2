#include "platform/gfx/FontSystem.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>
#include <pango/pangofc-fontmap.h>

#include <mutex>
#include <vector>

#include "platform/core/Log.h"
#include "platform/gfx/Resources.h"

namespace gfx::fonts {

FcConfig* config() {
    static std::once_flag once;
    static FcConfig* shared = nullptr;
    std::call_once(once, [] {
        std::string path = resourcesDir() + "/fonts/fonts.conf";
        FcConfig* c = FcConfigCreate();
        if (!FcConfigParseAndLoad(c, reinterpret_cast<const FcChar8*>(path.c_str()), FcTrue) ||
            !FcConfigBuildFonts(c)) {
            core::logError("gfx: cannot load the font configuration " + path);
        }
        FcConfigSetCurrent(c);  // takes its own reference
        shared = c;
    });
    return shared;
}

PangoFontMap* newFontMap() {
    PangoFontMap* map = pango_cairo_font_map_new_for_font_type(CAIRO_FONT_TYPE_FT);
    pango_fc_font_map_set_config(PANGO_FC_FONT_MAP(map), config());
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(map), 72);
    return map;
}

void configureContext(PangoContext* context) {
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    cairo_font_options_set_antialias(options, CAIRO_ANTIALIAS_GRAY);
    pango_cairo_context_set_font_options(context, options);
    cairo_font_options_destroy(options);
    pango_context_set_round_glyph_positions(context, FALSE);
    pango_context_set_language(context, pango_language_from_string("en"));
}

namespace {

// A font map is slow to warm up (font lists, matches and glyph caches), so a thread that ends
// hands its context back here for the next new thread instead of dropping it: there are never
// more maps than threads that lay out text at once, and a new queue thread starts warm.
std::mutex poolMutex;
std::vector<PangoContext*> pool;

struct ThreadFonts {
    PangoContext* context = nullptr;
    ThreadFonts() {
        {
            std::lock_guard lock(poolMutex);
            if (!pool.empty()) {
                context = pool.back();
                pool.pop_back();
                return;
            }
        }
        PangoFontMap* map = newFontMap();
        context = pango_font_map_create_context(map);
        g_object_unref(map);  // the context keeps it
        configureContext(context);
    }
    ~ThreadFonts() {
        std::lock_guard lock(poolMutex);
        pool.push_back(context);
    }
};

}  // namespace

PangoContext* threadContext() {
    thread_local ThreadFonts fonts;
    return fonts.context;
}

}  // namespace gfx::fonts
