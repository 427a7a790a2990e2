// The movie player's work on one core: decoding a 640 × 360 movie, converting each picture
// for drawing and drawing it at its size, against decoding alone with FFmpeg, both as a ratio
// of the movie's own length (the counter "of_real_time"; under 1 keeps up, the goal is 0.25).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <unistd.h>

#include "platform/gfx/Context.h"
#include "platform/media/MovieDecoder.h"
#include "platform/media/MoviePlayer.h"
#include "sim/MovieFiles.h"

namespace {

constexpr double kSeconds = 8;

// The same movie the simulator serves, at 640 × 360, written once for the run.
const std::string& moviePath() {
    static const std::string path = [] {
        sim::MovieSpec spec;
        spec.width = 640;
        spec.height = 360;
        spec.seconds = kSeconds;
        std::string error;
        const std::string bytes = sim::sampleMovie(spec, "mp4", &error);
        if (bytes.empty()) throw std::runtime_error("cannot make the movie: " + error);
        auto file = std::filesystem::temp_directory_path() / ("tamor-movie-bench-" + std::to_string(::getpid()) + ".mp4");
        std::ofstream(file, std::ios::binary) << bytes;
        return file.string();
    }();
    return path;
}

void decodeAll(benchmark::State& state, bool convert, bool draw) {
    gfx::Context context({640, 360}, 1);
    std::size_t pictures = 0;
    double elapsed = 0;
    std::int64_t runs = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        media::MovieDecoder decoder(moviePath(), nullptr);
        core::Error error;
        if (!decoder.open(error)) {
            state.SkipWithError(error.localizedDescription().c_str());
            return;
        }
        decoder.setConvertPictures(convert);
        decoder.setOutputSize(640, 360);
        media::MoviePicture picture;
        media::PcmSound sound;
        for (;;) {
            auto r = decoder.next(picture, sound, error);
            if (r == media::MovieDecoder::Result::End || r == media::MovieDecoder::Result::Failed) break;
            if (r != media::MovieDecoder::Result::Picture) continue;
            ++pictures;
            if (draw) media::drawMoviePicture(context, picture.image, gfx::Rect{0, 0, 640, 360});
        }
        elapsed += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        ++runs;
    }
    state.counters["pictures"] = benchmark::Counter(static_cast<double>(pictures), benchmark::Counter::kAvgIterations);
    if (runs > 0) state.counters["of_real_time"] = elapsed / (static_cast<double>(runs) * kSeconds);
}

// Decoding alone: FFmpeg's work, nothing converted or drawn.
void BM_MovieBareDecode(benchmark::State& state) { decodeAll(state, false, false); }
// Decoding and converting each picture for drawing, without drawing it.
void BM_MovieDecodeAndConvert(benchmark::State& state) { decodeAll(state, true, false); }
// What the player does for each picture on its one decoding thread and the main thread.
void BM_MovieDecodeAndDraw(benchmark::State& state) { decodeAll(state, true, true); }

}  // namespace

BENCHMARK(BM_MovieBareDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieDecodeAndConvert)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MovieDecodeAndDraw)->Unit(benchmark::kMillisecond);
BENCHMARK_MAIN();
