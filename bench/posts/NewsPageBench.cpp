// Laying out a page of the news feed: 100 mixed items (plain posts, reposts with a signer,
// photo mosaics, links, audio, photo items) read and measured, as a phone upright and on its side.
#include <benchmark/benchmark.h>

#include <string>

#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorUser.h"
#include "platform/core/Device.h"

namespace {

core::Json newsPage() {
    core::Json items = core::Json::array();
    for (int i = 0; i < 100; ++i) {
        core::Json it = {{"type", "post"}, {"source_id", i % 3 ? i : -i}, {"date", 1000 + i}, {"post_id", i}};
        it["text"] = "Post " + std::to_string(i) + " with [id" + std::to_string(i) +
                     "|a mention] and a longer line of text that wraps over several lines of the feed cell, "
                     "#tag and http://example.com/page" + std::to_string(i);
        core::Json att = core::Json::array();
        switch (i % 5) {
            case 0:  // repost, signed
                it["copy_owner_id"] = i + 1;
                it["copy_text"] = "Shared with a note";
                it["signer_id"] = 3;
                break;
            case 1:  // mosaic of three
                for (int k = 0; k < 3; ++k)
                    att.push_back({{"type", "photo"}, {"photo", {{"pid", k}, {"width", 600 + 100 * k}, {"height", 500}}}});
                break;
            case 2:
                att.push_back({{"type", "link"}, {"link", {{"url", "http://example.com"}, {"title", "Title"}}}});
                break;
            case 3:
                att.push_back({{"type", "audio"}, {"audio", {{"aid", i}, {"artist", "A"}, {"title", "T"}}}});
                att.push_back({{"type", "photo"}, {"photo", {{"pid", i}}}});
                break;
            default:  // a photo item of a member
                it["type"] = "photo";
                it["photos"] = {7, {{"pid", 1}}, {{"pid", 2}}};
                break;
        }
        if (!att.empty()) it["attachments"] = att;
        items.push_back(std::move(it));
    }
    return items;
}

void BM_NewsPageLayout(benchmark::State& state) {
    core::DeviceProfile p = core::DeviceProfile::phone();
    if (state.range(0)) p.orientation = core::Orientation::LandscapeLeft;
    core::Device::configure(p);
    const core::Json page = newsPage();
    TamorNewsfeed::UsersDict users;
    for (int i = 0; i < 100; ++i) users[i] = TamorUser::initWithDictionary({{"uid", i}, {"sex", i % 2 + 1}});
    for (auto _ : state) {
        for (const auto& item : page) {
            TamorNewsfeed n;
            n.readParamsWithUsersDict(item, users);
            benchmark::DoNotOptimize(n.post_object);
        }
    }
    state.counters["items_per_s"] = benchmark::Counter(static_cast<double>(state.iterations()) * 100,
                                                       benchmark::Counter::kIsRate);
}
BENCHMARK(BM_NewsPageLayout)->Arg(0)->Arg(1)->ArgNames({"landscape"})->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
