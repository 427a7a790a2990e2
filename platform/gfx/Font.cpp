#include "platform/gfx/Font.h"

#include <pango/pangocairo.h>

#include <cctype>
#include <map>
#include <mutex>

#include "platform/gfx/FontSystem.h"

namespace gfx {

struct Font::Data {
    std::string name;
    double size = 12;
    PangoFontDescription* description = nullptr;
    double ascender = 0;
    double descender = 0;
    double leading = 0;
    ~Data() {
        if (description) pango_font_description_free(description);
    }
};

namespace {

bool contains(std::string_view s, std::string_view part) { return s.find(part) != std::string_view::npos; }

// "HelveticaNeue-BoldItalic" -> family "Helvetica Neue", bold, italic. Names with spaces are
// taken as family names as they stand.
PangoFontDescription* describe(std::string_view name, double size) {
    PangoFontDescription* d = pango_font_description_new();
    std::string_view familyPart = name, style;
    if (!contains(name, " ")) {
        if (auto dash = name.find('-'); dash != std::string_view::npos) {
            familyPart = name.substr(0, dash);
            style = name.substr(dash + 1);
        }
        if (familyPart.size() > 2 && familyPart.ends_with("MT")) familyPart.remove_suffix(2);
    }
    std::string family;
    for (std::size_t i = 0; i < familyPart.size(); ++i) {
        char ch = familyPart[i];
        if (!contains(name, " ") && i > 0 && std::isupper(static_cast<unsigned char>(ch)) &&
            std::islower(static_cast<unsigned char>(familyPart[i - 1])))
            family += ' ';
        family += ch;
    }
    if (family.empty()) family = "Helvetica";
    pango_font_description_set_family(d, family.c_str());

    PangoWeight weight = PANGO_WEIGHT_NORMAL;
    if (contains(style, "UltraLight") || contains(style, "Thin")) weight = PANGO_WEIGHT_ULTRALIGHT;
    else if (contains(style, "Light")) weight = PANGO_WEIGHT_LIGHT;
    else if (contains(style, "Medium")) weight = PANGO_WEIGHT_MEDIUM;
    else if (contains(style, "Semibold") || contains(style, "SemiBold") || contains(style, "DemiBold")) weight = PANGO_WEIGHT_SEMIBOLD;
    else if (contains(style, "Heavy") || contains(style, "Black")) weight = PANGO_WEIGHT_HEAVY;
    else if (contains(style, "Bold")) weight = PANGO_WEIGHT_BOLD;
    pango_font_description_set_weight(d, weight);
    if (contains(style, "Italic")) pango_font_description_set_style(d, PANGO_STYLE_ITALIC);
    else if (contains(style, "Oblique")) pango_font_description_set_style(d, PANGO_STYLE_OBLIQUE);
    if (contains(style, "Condensed")) pango_font_description_set_stretch(d, PANGO_STRETCH_CONDENSED);
    pango_font_description_set_absolute_size(d, size * PANGO_SCALE);
    return d;
}

std::shared_ptr<const Font::Data> load(std::string_view name, double size) {
    static std::mutex mutex;
    static std::map<std::pair<std::string, double>, std::shared_ptr<const Font::Data>> cache;
    if (!(size > 0) || size > 10000) size = 12;  // a nonsense size would make Pango misbehave
    std::lock_guard lock(mutex);
    auto key = std::make_pair(std::string(name), size);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    auto data = std::make_shared<Font::Data>();
    data->name = key.first;
    data->size = size;
    data->description = describe(name, size);
    PangoContext* context = fonts::threadContext();
    if (PangoFont* font = pango_context_load_font(context, data->description)) {
        PangoFontMetrics* m = pango_font_get_metrics(font, pango_language_from_string("en"));
        data->ascender = double(pango_font_metrics_get_ascent(m)) / PANGO_SCALE;
        data->descender = -double(pango_font_metrics_get_descent(m)) / PANGO_SCALE;
        double height = double(pango_font_metrics_get_height(m)) / PANGO_SCALE;
        data->leading = std::max(0.0, height - data->ascender + data->descender);
        pango_font_metrics_unref(m);
        g_object_unref(font);
    }
    cache.emplace(key, data);
    return data;
}

}  // namespace

Font::Font() : d_(load("Helvetica", 12)) {}
Font::Font(std::string_view name, double pointSize) : d_(load(name, pointSize)) {}

const std::string& Font::name() const { return d_->name; }
double Font::pointSize() const { return d_->size; }
double Font::ascender() const { return d_->ascender; }
double Font::descender() const { return d_->descender; }
double Font::leading() const { return d_->leading; }
double Font::lineHeight() const { return d_->ascender - d_->descender + d_->leading; }
const PangoFontDescription* Font::description() const { return d_->description; }
bool Font::operator==(const Font& other) const { return d_ == other.d_; }

}  // namespace gfx
