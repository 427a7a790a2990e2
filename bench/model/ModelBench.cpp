// Building model objects from one answer of 10,000 users and 10,000 attachments of mixed
// kinds, against merely parsing the same bytes. Run in a Release build; the ratio of the two
// times is what model building adds to the parse.
#include <benchmark/benchmark.h>

#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorUser.h"

namespace {

using core::Json;

constexpr int kCount = 10000;

std::string makeAnswer() {
    const char* attachments[] = {
        R"({"type":"photo","photo":{"pid":%d,"aid":-7,"owner_id":1,"src":"http://cs.example/s.jpg","src_big":"http://cs.example/b.jpg","src_xbig":"http://cs.example/x.jpg","width":1280,"height":960,"text":"Caption &amp; more","created":1700000000,"likes":{"count":5,"user_likes":0,"can_like":1}}})",
        R"({"type":"video","video":{"vid":%d,"owner_id":1,"title":"Clip &quot;one&quot;","description":"Some text<br>here","duration":120,"image":"http://v.example/i.jpg","views":12,"date":1700000000,"files":{"mp4_240":"u1","mp4_360":"u2"}}})",
        R"({"type":"audio","audio":{"aid":%d,"owner_id":1,"artist":" Band ","title":"Song &amp; Dance","duration":240,"url":"http://a.example/s.mp3","lyrics_id":3}})",
        R"({"type":"doc","doc":{"did":%d,"owner_id":1,"title":"report.pdf","size":102400,"ext":"pdf","url":"http://d.example/r.pdf","thumb":"t"}})",
        R"({"type":"link","link":{"url":"http://site.example/%d","title":"A page","description":"About it &mdash; all","image_src":"http://site.example/i.png"}})",
        R"({"type":"poll","poll":{"poll_id":%d,"owner_id":1,"question":"Which?","votes":10,"answers":[{"id":1,"text":"One","votes":4,"rate":40},{"id":2,"text":"Two","votes":6,"rate":60}]}})",
        R"({"type":"geo","geo":{"type":"place","coordinates":"55.75 37.61","place":{"place_id":%d,"title":"Cafe","address":"Main st."}}})",
    };
    std::string out = R"({"response":{"users":[)";
    char buf[1024];
    for (int i = 0; i < kCount; ++i) {
        std::snprintf(buf, sizeof buf,
                      R"(%s{"uid":%d,"first_name":"Anna%d","last_name":"Petrova &amp; Co","sex":1,"screen_name":"id%d","photo":"http://cs.example/p%d.jpg","photo_rec":"http://cs.example/r.jpg","photo_medium":"http://cs.example/m.jpg","photo_medium_rec":"http://cs.example/mr.jpg","photo_big":"http://cs.example/b.jpg","online":%d,"last_seen":{"time":1700000000},"city":1,"country":1,"bdate":"1.2.1990","has_mobile":1,"can_post":1,"can_write_private_message":1,"activity":"Status line<br>with a break","counters":{"friends":100,"photos":20}})",
                      i ? "," : "", i, i, i, i, i % 2);
        out += buf;
    }
    out += R"(],"attachments":[)";
    for (int i = 0; i < kCount; ++i) {
        if (i) out += ",";
        std::snprintf(buf, sizeof buf, attachments[i % 7], i);
        out += buf;
    }
    out += "]}}";
    return out;
}

const std::string& answer() {
    static const std::string a = makeAnswer();
    return a;
}

void BM_ParseOnly(benchmark::State& state) {
    for (auto _ : state) {
        Json j = Json::parse(answer());
        benchmark::DoNotOptimize(j);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCount);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(answer().size()));
}

void BM_ParseAndBuild(benchmark::State& state) {
    for (auto _ : state) {
        Json j = Json::parse(answer());
        std::vector<std::shared_ptr<TamorObject>> objects;
        objects.reserve(2 * kCount);
        for (const Json& u : j["response"]["users"]) objects.push_back(TamorUser::initWithDictionary(u));
        for (const Json& a : j["response"]["attachments"]) objects.push_back(TamorAttachment::initWithDictionary(a));
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCount);
    state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(answer().size()));
}

void BM_BuildOnly(benchmark::State& state) {
    Json j = Json::parse(answer());
    for (auto _ : state) {
        std::vector<std::shared_ptr<TamorObject>> objects;
        objects.reserve(2 * kCount);
        for (const Json& u : j["response"]["users"]) objects.push_back(TamorUser::initWithDictionary(u));
        for (const Json& a : j["response"]["attachments"]) objects.push_back(TamorAttachment::initWithDictionary(a));
        benchmark::DoNotOptimize(objects);
    }
    state.SetItemsProcessed(state.iterations() * 2 * kCount);
}

BENCHMARK(BM_ParseOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BuildOnly)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ParseAndBuild)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
