// Building and laying out a dialog's messages, as a history answer is read: 10,000 messages
// with a mix of texts, mentions, photo mosaics, other attachments, places and forwards.
#include <benchmark/benchmark.h>

#include <pango/pangocairo.h>

#include <ctime>
#include <random>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Device.h"
#include "platform/gfx/FontSystem.h"

using core::Json;

namespace {

constexpr int kMessages = 10000;

const char* kWords[] = {"hello", "tomorrow", "meeting", "at", "the", "station", "[id5|Anna]", "#weekend",
                        "https://example.com/a", "photos", "from", "our", "trip", "ok", "see", "you"};

Json photo(std::mt19937& rng) {
    std::uniform_int_distribution<int> side(300, 1280);
    return {{"type", "photo"}, {"photo", {{"pid", 1}, {"owner_id", 2}, {"width", side(rng)}, {"height", side(rng)}}}};
}

Json makeMessage(std::mt19937& rng, int i, int depth = 0) {
    std::uniform_int_distribution<int> words(1, 40), word(0, 15), pick(0, 9);
    std::string body;
    for (int n = words(rng); n > 0; --n) body += std::string(kWords[word(rng)]) + " ";
    Json m = {{"mid", i}, {"uid", 5}, {"from_id", 5}, {"date", 1700000000 + i}, {"out", i % 2}, {"read_state", 1}, {"body", body}};
    Json attachments = Json::array();
    switch (pick(rng)) {
        case 0: attachments.push_back(photo(rng)); break;
        case 1:
            for (int k = 0; k < 2 + i % 5; ++k) attachments.push_back(photo(rng));
            break;
        case 2: attachments.push_back({{"type", "audio"}, {"audio", {{"aid", 1}, {"owner_id", 2}, {"title", "Song"}}}}); break;
        case 3: attachments.push_back({{"type", "doc"}, {"doc", {{"did", 1}, {"owner_id", 2}, {"title", "a.pdf"}}}}); break;
        case 4: m["geo"] = {{"type", "point"}, {"coordinates", "55.75 37.61"}}; break;
        case 5:
            if (depth < 2) m["fwd_messages"] = Json::array({makeMessage(rng, i, depth + 1)});
            break;
        default: break;
    }
    if (!attachments.empty()) m["attachments"] = std::move(attachments);
    return m;
}

void BM_LayOutMessages(benchmark::State& state) {
    core::Device::configure(state.range(0) ? core::DeviceProfile::tablet() : core::DeviceProfile::phone());
    core::setUses24HourClockPreference(false);
    TamorAPIController::Instance()->is24hour = false;
    std::mt19937 rng(7);
    std::vector<Json> answers;
    answers.reserve(kMessages);
    for (int i = 0; i < kMessages; ++i) answers.push_back(makeMessage(rng, i));
    // The first layouts of a thread load its fonts; that is start-up, not layout.
    for (int i = 0; i < 200; ++i) benchmark::DoNotOptimize(TamorMessage::initWithDictionary(answers[i]));
    // The floor, timed in the same iterations: the engine alone laying out each body once at a
    // bubble's width (a message measures both orientations at one width).
    std::vector<std::string> bodies;
    for (const Json& a : answers) bodies.push_back(a["body"].get<std::string>());
    PangoContext* context = gfx::fonts::threadContext();
    const gfx::Font font("Helvetica", 16);
    double ours = 0, bare = 0;
    for (auto _ : state) {
        const std::clock_t start = std::clock();
        for (const Json& a : answers) benchmark::DoNotOptimize(TamorMessage::initWithDictionary(a));
        const std::clock_t middle = std::clock();
        for (const auto& body : bodies) {
            PangoLayout* layout = pango_layout_new(context);
            pango_layout_set_text(layout, body.data(), int(body.size()));
            pango_layout_set_font_description(layout, font.description());
            pango_layout_set_width(layout, 200 * PANGO_SCALE);
            pango_layout_set_wrap(layout, PANGO_WRAP_WORD_CHAR);
            PangoRectangle logical;
            pango_layout_get_extents(layout, nullptr, &logical);
            benchmark::DoNotOptimize(logical);
            g_object_unref(layout);
        }
        const std::clock_t end = std::clock();
        ours += double(middle - start) / CLOCKS_PER_SEC;
        bare += double(end - middle) / CLOCKS_PER_SEC;
    }
    state.counters["per_s_cpu"] = ours > 0 ? double(state.iterations()) * kMessages / ours : 0;
    state.counters["floor_per_s_cpu"] = bare > 0 ? double(state.iterations()) * kMessages / bare : 0;
    state.SetItemsProcessed(state.iterations() * kMessages);
    state.SetLabel(state.range(0) ? "tablet" : "phone");
}

}  // namespace

BENCHMARK(BM_LayOutMessages)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
