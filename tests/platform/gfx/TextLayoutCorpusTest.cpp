// Lines found from the once-shaped text against the engine laying out the same text at each
// width: generated messages of every script the client meets, at a phone bubble's width, a
// tablet's and without wrapping; and the text drawn from its shaped glyphs against the engine
// drawing the same lines, pixel for pixel.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <cstring>
#include <map>
#include <random>
#include <set>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextLayout.h"

using namespace gfx;

namespace {

std::vector<AttributedString> corpus() {
    const std::vector<std::vector<std::string>> scripts = {
        {"hello", "see", "you", "tomorrow", "at", "the", "station,", "what", "about", "dinner?", "photos", "great!",
         "You", "Tomorrow", "At", "Why", "Very"},
        {"привет", "как", "дела", "завтра", "в", "кино", "пойдём", "смотри", "фото", "отлично", "договорились"},
        {"😀", "👍🏽", "🎉🎉", "❤️", "👨‍👩‍👧", "ok", "🇷🇺", "lol"},
        {"مرحبا", "كيف", "حالك", "غدا", "في", "المحطة", "123"},
        {"שלום", "מה", "שלומך", "מחר", "בתחנה", "ok"},
        {"你好", "明天见", "我们在车站", "こんにちは", "東京", "한국어", "안녕하세요", "。"},
        {"supercalifragilisticexpialidocious", "http://example.com/a/very/long/path?with=query&and=more",
         "tamor.ru/id42", "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", "[id5|Anna]", "#weekend"},
    };
    const Font regular("Helvetica", 16), bold("Helvetica-Bold", 16);
    const Color link = Color::rgb255(69, 95, 135);
    std::mt19937 rng(2024);
    std::vector<AttributedString> out;
    for (int i = 0; i < 2400; ++i) {
        const int words = i % 10 == 0 ? 30 + int(rng() % 60) : 1 + int(rng() % 24);
        const auto& main = scripts[static_cast<std::size_t>(i) % scripts.size()];
        std::string t;
        for (int w = 0; w < words; ++w) {
            if (w) t += rng() % 15 == 0 ? "\n" : rng() % 20 == 0 ? "  " : " ";
            const auto& pool = rng() % 6 == 0 ? scripts[rng() % scripts.size()] : main;
            t += pool[rng() % pool.size()];
        }
        if (i % 23 == 0) t += "\n\n";
        AttributedString s(t, regular);
        s.setLineSpacing(i % 2 ? 1.25 : 0);
        if (i % 4 == 1 && s.length() > 6) s.setColor({2, 4}, link);
        if (i % 12 == 5 && s.length() > 12) s.setColor({8, 4}, Color::rgb255(200, 30, 30).withAlpha(0.5));
        if (i % 8 == 3 && s.length() > 10) s.setFont({0, 5}, bold);
        out.push_back(std::move(s));
    }
    return out;
}

constexpr double kScale = PANGO_SCALE;

struct EngineLine {
    std::size_t start;  // byte
    double x, width, baseline, ascent, descent;
};

}  // namespace

TEST(TextLayoutCorpus, LinesMatchTheEngineLayoutAtBothWidths) {
    std::map<std::string, int> differences;
    int compared = 0;
    for (const auto& text : corpus()) {
        for (double width : {200.0, 350.0, 0.0}) {
            ++compared;
            TextLayout ours(text, width);
            std::vector<std::uint32_t> unitToByte;
            PangoLayout* engine = pango::newLayout(text, width, unitToByte);
            std::vector<EngineLine> theirs;
            PangoLayoutIter* iter = pango_layout_get_iter(engine);
            do {
                PangoLayoutLine* line = pango_layout_iter_get_line_readonly(iter);
                PangoRectangle inLayout, logical;
                pango_layout_iter_get_line_extents(iter, nullptr, &inLayout);
                pango_layout_line_get_extents(line, nullptr, &logical);
                theirs.push_back({static_cast<std::size_t>(line->start_index), inLayout.x / kScale,
                                  logical.width / kScale, pango_layout_iter_get_baseline(iter) / kScale,
                                  -logical.y / kScale, (logical.y + logical.height) / kScale});
            } while (pango_layout_iter_next_line(iter));
            pango_layout_iter_free(iter);
            g_object_unref(engine);

            const auto& lines = ours.lines();
            std::string kind;
            std::size_t at = 0;
            if (lines.size() != theirs.size()) kind = "line count";
            for (std::size_t i = 0; i < std::min(lines.size(), theirs.size()) && kind.empty(); ++i) {
                const auto& o = lines[i];
                const auto& t = theirs[i];
                at = i;
                if (unitToByte[o.range.location] != t.start) kind = "break";
                else if (std::abs(o.ascent + o.descent - t.ascent - t.descent) > 1e-3) kind = "line height";
                else if (std::abs(o.ascent - t.ascent) > 1e-3 || std::abs(o.origin.y - t.baseline) > 1e-3) kind = "baseline";
                else if (std::abs(o.width - t.width) > 1e-3) kind = "line width";
                else if (std::abs(o.origin.x - t.x) > 1e-3) kind = "line x";
            }
            if (!kind.empty()) {
                static const std::set<std::string> reviewedKinds = {"baseline", "line width"};
                if (!reviewedKinds.count(kind) && differences[kind] < 5)
                    ADD_FAILURE() << kind << " at " << width << " line " << at << ": " << text.string() << " ours "
                                  << lines.size() << " lines, engine " << theirs.size() << "; line " << at << " ours "
                                  << lines[at].width << " " << lines[at].ascent << "/" << lines[at].descent
                                  << ", engine " << theirs[at].width << " " << theirs[at].ascent << "/"
                                  << theirs[at].descent;
                ++differences[kind];
            }
        }
    }
    // Reviewed differences, each with the most layouts it may touch:
    // - "baseline": a wrapped line holding both a colour emoji and the box of a character no
    //   shipped font has (Chinese, Korean) sits 0.43 pt lower in the engine's layout, in a line
    //   of the same height; breaks, widths and the text's size are the same.
    // - "line width": the engine ends a wrapped line one word earlier than its width needs
    //   where the word after the space is one the font kerns against a space ("At", "You"):
    //   the line's start and its following line differ; ours fills the line as far as the width
    //   allows.
    const std::map<std::string, int> reviewed = {{"baseline", 40}, {"line width", 4}};
    for (const auto& [kind, n] : differences) {
        std::cout << kind << ": " << n << " of " << compared << "\n";
        auto it = reviewed.find(kind);
        EXPECT_LE(n, it == reviewed.end() ? 0 : it->second) << kind;
    }
}

namespace {

// The text drawn as the engine lays it out, each line at the place our layout gives it, the
// lines that fit whole into the height.
void drawWithEngine(Context& context, const AttributedString& text, double width, const TextLayout& ours, Point at,
                    double height) {
    std::vector<std::uint32_t> unitToByte;
    PangoLayout* engine = pango::newLayout(text, width, unitToByte);
    cairo_t* cr = context.cairo();
    cairo_save(cr);
    const bool faded = context.alpha() < 1;
    if (faded) cairo_push_group(cr);
    cairo_set_source_rgb(cr, 0, 0, 0);
    PangoLayoutIter* iter = pango_layout_get_iter(engine);
    std::size_t i = 0;
    do {
        const auto& l = ours.lines()[i++];
        if (l.bottom() > height + 1e-6) break;
        cairo_move_to(cr, at.x + l.origin.x, at.y + l.origin.y);
        pango_cairo_show_layout_line(cr, pango_layout_iter_get_line_readonly(iter));
    } while (pango_layout_iter_next_line(iter) && i < ours.lines().size());
    pango_layout_iter_free(iter);
    if (faded) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, context.alpha());
    }
    cairo_restore(cr);
    g_object_unref(engine);
}

// Pixels that differ between two drawings of the same size.
int differingPixels(const Context& a, const Context& b) {
    cairo_surface_t* sa = cairo_get_target(a.cairo());
    cairo_surface_t* sb = cairo_get_target(b.cairo());
    cairo_surface_flush(sa);
    cairo_surface_flush(sb);
    const int stride = cairo_image_surface_get_stride(sa), height = cairo_image_surface_get_height(sa);
    const int width = cairo_image_surface_get_width(sa);
    const unsigned char* pa = cairo_image_surface_get_data(sa);
    const unsigned char* pb = cairo_image_surface_get_data(sb);
    int n = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) n += std::memcmp(pa + y * stride + x * 4, pb + y * stride + x * 4, 4) != 0;
    return n;
}

// Whether the text holds ideographs or syllables of the scripts set on their own baseline, and
// emoji.
bool mixesIdeographsAndEmoji(const std::string& s) {
    bool ideographs = false, emoji = false;
    for (std::size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        ideographs |= c >= 0xE3 && c <= 0xED;
        emoji |= c == 0xF0 && i + 1 < s.size() && static_cast<unsigned char>(s[i + 1]) == 0x9F;
    }
    return ideographs && emoji;
}

}  // namespace

TEST(TextLayoutCorpus, DrawnGlyphsMatchTheEngineDrawingTheSameLines) {
    const auto texts = corpus();
    int drawn = 0;
    std::map<std::string, int> differences;
    for (std::size_t n = 0; n < texts.size(); n += 2) {
        const auto& text = texts[n];
        for (double width : {200.0, 0.0}) {
            TextLayout ours(text, width);
            const Size size = ours.suggestedSize();
            const Size canvas{std::ceil(size.width) + 8, std::ceil(size.height) + 8};
            const double alpha = n % 10 == 4 ? 0.6 : 1;
            Context mine(canvas, 2), theirs(canvas, 2);
            mine.setAlpha(alpha);
            theirs.setAlpha(alpha);
            // Every third drawing leaves out the last line, which no longer fits.
            const double height = n % 3 == 0 ? size.height - 1 : size.height + 1;
            ours.draw(mine, {3, 3, size.width, height});
            drawWithEngine(theirs, text, width, ours, {3, 3}, height);
            ++drawn;
            const int d = differingPixels(mine, theirs);
            if (!d) continue;
            const std::string kind = d <= 8                             ? "overlapping glyphs"
                                     : mixesIdeographsAndEmoji(text.string()) ? "ideographic baseline"
                                                                          : "pixels";
            if (kind == "pixels" && differences[kind] < 5)
                ADD_FAILURE() << d << " pixels differ at width " << width << ": " << text.string();
            ++differences[kind];
        }
    }
    // Reviewed differences, each with the most drawings it may touch:
    // - "overlapping glyphs": at most a few pixels where two glyphs' edges overlap (the
    //   diaeresis of a Cyrillic letter beside its neighbour) blend a little differently, as
    //   the glyphs of a line are composited in one pass here and run by run by the engine.
    // - "ideographic baseline": the engine moves runs of ideographs (drawn as boxes: no shipped
    //   font has them) and emoji by up to 0.43 pt against each other on a line, each line by
    //   its own first run; here each run keeps the move it had in its unwrapped paragraph, so a
    //   wrapped line that starts with ideographs after emoji can sit its emoji that much apart.
    const std::map<std::string, int> reviewed = {{"overlapping glyphs", 12}, {"ideographic baseline", 6}};
    std::cout << "drawn " << drawn << "\n";
    for (const auto& [kind, n] : differences) {
        std::cout << kind << ": " << n << " of " << drawn << "\n";
        auto it = reviewed.find(kind);
        EXPECT_LE(n, it == reviewed.end() ? 0 : it->second) << kind;
    }
}
