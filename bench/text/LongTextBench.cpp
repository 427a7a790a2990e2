// The cost of a long post's text per kilobyte, from 1 KB to 1 MB.
//
// BM_PreviewSizing builds and measures the text as the news list does (cut to a preview at
// both widths) and, in the same iterations, lays out bare the lines that preview shows (the
// text up to the end of each width's cut line, without links or measuring). "per_KB" is the
// sizing's time per kilobyte; it should stay flat, or fall, as texts grow, since the preview
// costs the same whatever follows it. "ratio" is the sizing's time over the bare layout's.
//
// BM_WholeText measures the whole text, as the post's own screen does: its cost grows with the
// text, linearly ("per_KB" flat), until the lines reach the tallest height measured.
#include <benchmark/benchmark.h>

#include <chrono>
#include <random>

#include <pango/pangocairo.h>

#include <ctime>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/FontSystem.h"

namespace {

constexpr float kPortrait = 254;   // the phone's feed column
constexpr float kLandscape = 502;

// The floor: the engine alone laying out the same lines at the same width.
double bareLayout(const gfx::AttributedString& lines, double width) {
    PangoLayout* layout = pango_layout_new(gfx::fonts::threadContext());
    pango_layout_set_text(layout, lines.string().data(), int(lines.string().size()));
    pango_layout_set_font_description(layout, lines.attributesAt(0).font.description());
    pango_layout_set_width(layout, int(width * PANGO_SCALE));
    pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
    pango_layout_set_spacing(layout, int(lines.lineSpacing() * PANGO_SCALE));
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    g_object_unref(layout);
    return logical.height;
}

// One paragraph of words and a few links, as long as asked: the hardest shape for line breaking.
std::string text(std::size_t bytes, unsigned seed = 7) {
    static const std::vector<std::string> words = {"the", "station", "tomorrow", "dinner", "photos", "привет", "завтра",
                                                   "договорились", "great", "trip", "😀", "http://example.com/a?b=1"};
    std::mt19937 rng(seed);
    std::string t;
    t.reserve(bytes + 32);
    while (t.size() < bytes) {
        if (!t.empty()) t += ' ';
        t += words[rng() % words.size()];
    }
    return t;
}

const gfx::Font& font() {
    static const gfx::Font f("Helvetica", 14);
    return f;
}

double seconds(std::chrono::steady_clock::duration d) { return std::chrono::duration<double>(d).count(); }

void BM_PreviewSizing(benchmark::State& state) {
    const std::size_t kb = static_cast<std::size_t>(state.range(0));
    const std::string t = text(kb * 1024);

    // The lines each width's preview shows, as plain text.
    auto preview = UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(t, font(), {}, kPortrait, kLandscape);
    auto shown = [&](const std::optional<gfx::AttributedString>& cut, core::utf16::Range range) {
        const std::size_t end = cut ? range.end() : preview.text->attrString.length();
        gfx::AttributedString lines(core::utf16::substr(preview.text->attrString.string(), {0, end}), font());
        lines.setLineSpacing(preview.text->attrString.lineSpacing());
        return lines;
    };
    const gfx::AttributedString portraitLines = shown(preview.text->truncatedLinePortrait, preview.text->truncatedLinePortraitStart);
    const gfx::AttributedString landscapeLines =
        shown(preview.text->truncatedLineLandscape, preview.text->truncatedLineLandscapeStart);

    double sizing = 0, bare = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(t, font(), {}, kPortrait, kLandscape));
        auto middle = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(bareLayout(portraitLines, kPortrait) + bareLayout(landscapeLines, kLandscape));
        auto end = std::chrono::steady_clock::now();
        sizing += seconds(middle - start);
        bare += seconds(end - middle);
        state.SetIterationTime(seconds(middle - start));
    }
    // Of the sizing alone (a rate counter would divide by the whole iteration's time).
    state.counters["per_KB"] = sizing / double(state.iterations()) / double(kb);
    state.counters["ratio"] = bare > 0 ? sizing / bare : 0;
}

void BM_WholeText(benchmark::State& state) {
    const std::size_t kb = static_cast<std::size_t>(state.range(0));
    const std::string t = text(kb * 1024);
    for (auto _ : state) {
        auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(t, font());
        benchmark::DoNotOptimize(
            UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
                s, kPortrait, kLandscape, false));
    }
    state.counters["per_KB"] =
        benchmark::Counter(double(state.iterations()) * double(kb), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// A news answer of 20 posts of 64 KB each, every post's preview built and measured as the
// processing queue does; "cpu_s" is the answer's CPU time, "ratio" that over the engine alone
// laying out the lines the previews show.
void BM_NewsAnswer(benchmark::State& state) {
    std::vector<std::string> posts;
    for (unsigned i = 0; i < 20; ++i) posts.push_back(text(64 * 1024, 100 + i));
    std::vector<gfx::AttributedString> shown;
    for (const auto& t : posts) {
        auto preview = UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(t, font(), {}, kPortrait, kLandscape);
        const auto& s = preview.text->attrString;
        const std::size_t end = preview.text->truncatedLinePortrait ? preview.text->truncatedLinePortraitStart.end() : s.length();
        gfx::AttributedString lines(core::utf16::substr(s.string(), {0, end}), font());
        lines.setLineSpacing(s.lineSpacing());
        shown.push_back(std::move(lines));
    }
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (const auto& t : posts)
            benchmark::DoNotOptimize(UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(t, font(), {}, kPortrait, kLandscape));
        const std::clock_t middle = std::clock();
        for (const auto& lines : shown) benchmark::DoNotOptimize(bareLayout(lines, kPortrait) + bareLayout(lines, kLandscape));
        const std::clock_t end = std::clock();
        ours += double(middle - start) / CLOCKS_PER_SEC;
        bare += double(end - middle) / CLOCKS_PER_SEC;
    }
    state.counters["cpu_s"] = ours / double(state.iterations());
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
}

}  // namespace

BENCHMARK(BM_NewsAnswer)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_PreviewSizing)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeText)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
