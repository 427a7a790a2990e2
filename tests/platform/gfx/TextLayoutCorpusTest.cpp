// Lines found from the once-shaped text against the engine laying out the same text at each
// width: generated messages of every script the client meets, at a phone bubble's width, a
// tablet's and without wrapping.
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "platform/gfx/AttributedString.h"
#include "platform/gfx/PangoText.h"
#include "platform/gfx/TextLayout.h"

using namespace gfx;

namespace {

std::vector<AttributedString> corpus() {
    const std::vector<std::vector<std::string>> scripts = {
        {"hello", "see", "you", "tomorrow", "at", "the", "station,", "what", "about", "dinner?", "photos", "great!"},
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
                static const std::set<std::string> reviewedKinds = {"baseline"};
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
    const std::map<std::string, int> reviewed = {{"baseline", 40}};
    for (const auto& [kind, n] : differences) {
        std::cout << kind << ": " << n << " of " << compared << "\n";
        auto it = reviewed.find(kind);
        EXPECT_LE(n, it == reviewed.end() ? 0 : it->second) << kind;
    }
}
