#pragma once
// A font by its platform name ("Helvetica", "Helvetica-Bold", "HelveticaNeue-Medium") and size
// in points. Immutable and cheap to copy; fonts of one name and size share their data, which is
// made once and then readable from any thread.
#include <memory>
#include <string>
#include <string_view>

typedef struct _PangoFontDescription PangoFontDescription;

namespace gfx {

class Font {
public:
    // Helvetica 12, what text without a font is drawn in.
    Font();
    Font(std::string_view name, double pointSize);
    static Font systemFont(double pointSize) { return Font("Helvetica", pointSize); }
    static Font boldSystemFont(double pointSize) { return Font("Helvetica-Bold", pointSize); }

    const std::string& name() const;
    double pointSize() const;
    // Metrics in points: the descender is negative (below the baseline); the line height is
    // ascender - descender + leading.
    double ascender() const;
    double descender() const;
    double leading() const;
    double lineHeight() const;

    // The Pango description (family, weight, style, absolute size).
    const PangoFontDescription* description() const;

    bool operator==(const Font& other) const;

    struct Data;

private:
    std::shared_ptr<const Data> d_;
};

}  // namespace gfx
