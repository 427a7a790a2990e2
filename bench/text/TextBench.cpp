// Measuring message texts for both orientations, against a bare Pango layout of the same texts
// at the same widths; and the two ways of sharing Pango between threads (a font map per thread,
// as gfx does, or one shared font map behind a lock).
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <chrono>
#include <mutex>
#include <random>

#include "SDK/text/UIFastLabelLayout.h"
#include "platform/gfx/FontSystem.h"
#include "platform/gfx/TextLayout.h"

namespace {

constexpr float kPortrait = 200;   // a phone bubble's text width
constexpr float kLandscape = 350;

const std::vector<std::string>& corpus() {
    static const std::vector<std::string> texts = [] {
        const std::vector<std::string> english = {"hello", "see", "you", "tomorrow", "at", "the", "station", "what",
                                                  "about", "dinner", "photos", "from", "trip", "are", "great"};
        const std::vector<std::string> russian = {"привет", "как", "дела", "завтра", "в", "кино", "пойдём",
                                                  "смотри", "фото", "отлично", "спасибо", "договорились"};
        const std::vector<std::string> extras = {"😀", "👍🏽", "tamor.ru/id42", "http://example.com/a?b=1",
                                                 "89001234567", "+7 912 345-67-89", "\n"};
        std::mt19937 rng(42);
        std::vector<std::string> out;
        out.reserve(10000);
        for (int i = 0; i < 10000; ++i) {
            // Mostly short messages, some paragraphs.
            int words = i % 10 == 0 ? 40 + int(rng() % 80) : 1 + int(rng() % 20);
            const auto& pool = i % 3 == 0 ? english : russian;
            std::string t;
            for (int w = 0; w < words; ++w) {
                if (w) t += ' ';
                t += rng() % 12 == 0 ? extras[rng() % extras.size()] : pool[rng() % pool.size()];
            }
            out.push_back(std::move(t));
        }
        return out;
    }();
    return texts;
}

const gfx::Font& font() {
    static const gfx::Font f("Helvetica", 16);
    return f;
}

void report(benchmark::State& state) {
    state.counters["per_text"] = benchmark::Counter(double(state.iterations()) * double(corpus().size()),
                                                    benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_Measure(benchmark::State& state) {
    std::vector<FastAttributedStringPtr> built;
    for (const auto& t : corpus()) built.push_back(UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(t, font()));
    for (auto _ : state)
        for (const auto& s : built)
            benchmark::DoNotOptimize(
                UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
                    s, kPortrait, kLandscape, true));
    report(state);
}

void BM_BuildAndMeasure(benchmark::State& state) {
    for (auto _ : state)
        for (const auto& t : corpus()) {
            auto s = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(t, font());
            benchmark::DoNotOptimize(
                UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
                    s, kPortrait, kLandscape, true));
        }
    report(state);
}

// The floor: one plain Pango layout per width, its size read.
void measureBare(PangoContext* context, const std::string& text, benchmark::State&) {
    for (float width : {kPortrait, kLandscape}) {
        PangoLayout* layout = pango_layout_new(context);
        pango_layout_set_text(layout, text.data(), int(text.size()));
        pango_layout_set_font_description(layout, font().description());
        pango_layout_set_width(layout, int(width * PANGO_SCALE));
        pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
        PangoRectangle logical;
        pango_layout_get_extents(layout, nullptr, &logical);
        benchmark::DoNotOptimize(logical);
        g_object_unref(layout);
    }
}

void BM_BarePango(benchmark::State& state) {
    PangoContext* context = gfx::fonts::threadContext();
    for (auto _ : state)
        for (const auto& t : corpus()) measureBare(context, t, state);
    report(state);
}

// Four threads at once: each with its own font map (what gfx does)...
void BM_BarePangoThreads_FontMapPerThread(benchmark::State& state) {
    PangoContext* context = gfx::fonts::threadContext();
    for (auto _ : state)
        for (const auto& t : corpus()) measureBare(context, t, state);
    report(state);
}

// ...or all sharing one font map, each layout behind one lock.
void BM_BarePangoThreads_SharedLocked(benchmark::State& state) {
    static std::mutex mutex;
    static PangoContext* shared = [] {
        PangoContext* c = pango_font_map_create_context(gfx::fonts::newFontMap());
        gfx::fonts::configureContext(c);
        return c;
    }();
    for (auto _ : state)
        for (const auto& t : corpus()) {
            std::lock_guard lock(mutex);
            measureBare(shared, t, state);
        }
    report(state);
}

void BM_MeasureThreads(benchmark::State& state) { BM_Measure(state); }

// A text measured at both widths by gfx, against the bare engine laying out the same text at
// the same two widths in the same iterations: "ratio" is gfx's time over the engine's.
void BM_TwoWidthsAgainstBare(benchmark::State& state) {
    PangoContext* context = gfx::fonts::threadContext();
    std::vector<gfx::AttributedString> texts;
    for (const auto& t : corpus()) texts.emplace_back(t, font());
    double ours = 0, bare = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        for (const auto& s : texts) {
            gfx::TextLayout portrait(s, kPortrait);
            gfx::TextLayout landscape(s, kLandscape);
            benchmark::DoNotOptimize(portrait.suggestedSize().height + landscape.suggestedSize().height);
        }
        auto middle = std::chrono::steady_clock::now();
        for (const auto& t : corpus()) measureBare(context, t, state);
        auto end = std::chrono::steady_clock::now();
        ours += std::chrono::duration<double>(middle - start).count();
        bare += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["ratio"] = bare > 0 ? ours / bare : 0;
    report(state);
}

}  // namespace

BENCHMARK(BM_Measure)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BuildAndMeasure)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_BarePango)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_TwoWidthsAgainstBare)->Unit(benchmark::kMillisecond)->MinTime(2);
BENCHMARK(BM_MeasureThreads)->Unit(benchmark::kMillisecond)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BarePangoThreads_FontMapPerThread)->Unit(benchmark::kMillisecond)->Threads(4)->UseRealTime()->MinTime(2);
BENCHMARK(BM_BarePangoThreads_SharedLocked)->Unit(benchmark::kMillisecond)->Threads(4)->UseRealTime()->MinTime(2);

BENCHMARK_MAIN();
