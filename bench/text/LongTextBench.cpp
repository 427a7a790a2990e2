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

#include "SDK/text/UIFastLabelLayout.h"

namespace {

constexpr float kPortrait = 254;   // the phone's feed column
constexpr float kLandscape = 502;

// One paragraph of words and a few links, as long as asked: the hardest shape for line breaking.
std::string text(std::size_t bytes) {
    static const std::vector<std::string> words = {"the", "station", "tomorrow", "dinner", "photos", "привет", "завтра",
                                                   "договорились", "great", "trip", "😀", "http://example.com/a?b=1"};
    std::mt19937 rng(7);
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
        gfx::TextLayout portrait(portraitLines, kPortrait);
        gfx::TextLayout landscape(landscapeLines, kLandscape);
        benchmark::DoNotOptimize(portrait.lines().size() + landscape.lines().size());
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

}  // namespace

BENCHMARK(BM_PreviewSizing)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_WholeText)->Arg(1)->Arg(16)->Arg(64)->Arg(256)->Arg(1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
