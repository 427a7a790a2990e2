#pragma once
// Fonts come only from the fontconfig configuration shipped in resources/fonts, loaded once at
// first use, so that measured sizes are the same on every machine whatever the system has set
// up. Pango's font maps are not safe to share between threads, so each thread that lays out
// text gets a font map and a Pango context of its own over that one configuration.
typedef struct _FcConfig FcConfig;
typedef struct _PangoContext PangoContext;
typedef struct _PangoFontMap PangoFontMap;

namespace gfx::fonts {

// The shipped configuration (also made fontconfig's current one). Never null: when the file
// cannot be read an empty configuration is used and the failure is logged once.
FcConfig* config();

// This thread's Pango context; lives until the thread ends. Not to be used from other threads.
PangoContext* threadContext();

// A new font map over the shipped configuration, with the resolution of 72 dpi that makes one
// point one unit; the caller owns the reference.
PangoFontMap* newFontMap();
// Applies our rendering settings (unhinted metrics, unrounded positions, English as the
// language that orders fallback fonts) to a context.
void configureContext(PangoContext* context);

}  // namespace gfx::fonts
