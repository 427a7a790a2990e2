// The cost of a long post's text per kilobyte, from 1 KB to 1 MB: building it (links found) and
// measuring it at both widths, cut to a preview as the news list does, and whole as the post's
// own screen does. The per-kilobyte time ("per_KB") should stay flat, or fall, as texts grow;
// the bare layout of the preview's own lines is the floor the preview is compared with.
#include <benchmark/benchmark.h>

#include <random>

#include "SDK/text/UIFastLabelLayout.h"

namespace {

constexpr float kPortrait = 300;
constexpr float kLandscape = 460;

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

void run(benchmark::State& state, bool truncation) {
    const std::size_t kb = static_cast<std::size_t>(state.range(0));
    const std::string t = text(kb * 1024);
    for (auto _ : state) {
        auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(t, font());
        benchmark::DoNotOptimize(
            UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
                s, kPortrait, kLandscape, truncation));
    }
    state.counters["per_KB"] =
        benchmark::Counter(double(state.iterations()) * double(kb), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_LongTextPreview(benchmark::State& state) { run(state, true); }
void BM_LongTextWhole(benchmark::State& state) { run(state, false); }

// The floor for the preview: a bare layout, at both widths, of only the lines the preview
// shows (the text up to its cut line), with nothing found or measured beyond them.
void BM_BarePreviewLines(benchmark::State& state) {
    const std::size_t kb = static_cast<std::size_t>(state.range(0));
    auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(text(kb * 1024), font());
    UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        s, kPortrait, kLandscape, true);
    const auto& cut = s->truncatedLinePortraitStart;
    const std::size_t shown = s->truncatedLinePortrait ? cut.location + cut.length : s->attrString.length();
    const gfx::AttributedString lines(core::utf16::substr(s->attrString.string(), {0, shown}), font());
    for (auto _ : state) {
        gfx::TextLayout portrait(lines, kPortrait);
        gfx::TextLayout landscape(lines, kLandscape);
        benchmark::DoNotOptimize(portrait.suggestedSize(10000));
        benchmark::DoNotOptimize(landscape.suggestedSize(10000));
    }
    state.counters["per_KB"] =
        benchmark::Counter(double(state.iterations()) * double(kb), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

}  // namespace

BENCHMARK(BM_LongTextPreview)->RangeMultiplier(4)->Range(1, 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BarePreviewLines)->RangeMultiplier(4)->Range(1, 1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LongTextWhole)->RangeMultiplier(4)->Range(1, 1024)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
