// What a GIF of 1,000 full 2000 x 2000 frames (about 4 MB on the wire) costs the picture decoder,
// against bare giflib doing the same work in the same iterations: reading records up to the
// first frame and decoding its rows onto a 2000 x 2000 screen of 32-bit pixels.
//
// "ours_MB" and "bare_MB" are each decode's peak resident growth (the peak is reset before
// each), "mem_ratio" ours over bare; "ours_ms" and "bare_ms" the times, "time_ratio" ours over
// bare. Both should stay near 1: the frames after the first are never decoded.
#include <benchmark/benchmark.h>

#include <gif_lib.h>
#include <malloc.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "SDK/transport/TamorImage.h"

namespace {

constexpr int kSide = 2000;
constexpr int kFrames = 1000;

int appendTo(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

// One frame encoded, then repeated: the file a hostile server sends.
const std::string& bomb() {
    static const std::string bytes = [] {
        std::string one;
        int error = 0;
        GifFileType* gif = EGifOpen(&one, appendTo, &error);
        GifColorType colours[2] = {{200, 40, 40}, {255, 255, 255}};
        ColorMapObject* map = GifMakeMapObject(2, colours);
        EGifPutScreenDesc(gif, kSide, kSide, 1, 0, map);
        const std::size_t head = one.size();
        EGifPutImageDesc(gif, 0, 0, kSide, kSide, false, nullptr);
        std::vector<GifPixelType> row(kSide, 0);
        for (int y = 0; y < kSide; ++y) EGifPutLine(gif, row.data(), kSide);
        GifFreeMapObject(map);
        EGifCloseFile(gif, &error);
        const std::string frame = one.substr(head, one.size() - head - 1);
        std::string out = one.substr(0, head);
        for (int i = 0; i < kFrames; ++i) out += frame;
        return out + ";";
    }();
    return bytes;
}

struct Source {
    const std::string* bytes;
    std::size_t at = 0;
};

int readFrom(GifFileType* gif, GifByteType* buffer, int length) {
    auto* s = static_cast<Source*>(gif->UserData);
    const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), s->bytes->size() - s->at);
    std::memcpy(buffer, s->bytes->data() + s->at, n);
    s->at += n;
    return static_cast<int>(n);
}

// Bare giflib: records up to the first frame, its rows onto the screen.
std::vector<std::uint32_t> bareFirstFrame(const std::string& bytes) {
    Source source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, readFrom, &error);
    std::vector<std::uint32_t> screen;
    GifRecordType type = UNDEFINED_RECORD_TYPE;
    while (gif && DGifGetRecordType(gif, &type) == GIF_OK && type != TERMINATE_RECORD_TYPE) {
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            DGifGetExtension(gif, &code, &block);
            while (block) DGifGetExtensionNext(gif, &block);
            continue;
        }
        if (DGifGetImageDesc(gif) != GIF_OK) break;
        screen.assign(static_cast<std::size_t>(gif->SWidth) * gif->SHeight, 0);
        std::vector<GifPixelType> row(static_cast<std::size_t>(gif->Image.Width));
        const GifColorType* colours = gif->SColorMap->Colors;
        for (int y = 0; y < gif->Image.Height; ++y) {
            DGifGetLine(gif, row.data(), gif->Image.Width);
            for (int x = 0; x < gif->Image.Width; ++x) {
                const GifColorType& c = colours[row[static_cast<std::size_t>(x)]];
                screen[static_cast<std::size_t>(y) * gif->SWidth + x] = 0xFF000000u | (c.Red << 16) | (c.Green << 8) | c.Blue;
            }
        }
        break;
    }
    if (gif) DGifCloseFile(gif, &error);
    return screen;
}

long statusKB(const char* key) {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind(key, 0) == 0) return std::stol(line.substr(std::strlen(key)));
    return 0;
}

// Runs fn with the resident peak reset before it; its peak growth in MB and its time in ms.
template <class F>
std::pair<double, double> peakAndTime(F&& fn) {
    std::ofstream("/proc/self/clear_refs") << "5";
    const long before = statusKB("VmRSS:");
    const auto start = std::chrono::steady_clock::now();
    fn();
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    return {static_cast<double>(statusKB("VmHWM:") - before) / 1024.0, ms};
}

void BM_GifBombFirstFrame(benchmark::State& state) {
    // Large blocks go back to the system when freed, so one decode's pages are not the next's.
    mallopt(M_MMAP_THRESHOLD, 128 * 1024);
    const std::string& bytes = bomb();
    double oursMB = 0, bareMB = 0, oursMs = 0, bareMs = 0;
    for (auto _ : state) {
        auto [om, ot] = peakAndTime([&] { benchmark::DoNotOptimize(TamorImage::imageWithData(bytes)); });
        auto [bm, bt] = peakAndTime([&] { benchmark::DoNotOptimize(bareFirstFrame(bytes)); });
        oursMB += om;
        oursMs += ot;
        bareMB += bm;
        bareMs += bt;
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["file_MB"] = static_cast<double>(bytes.size()) / 1048576.0;
    state.counters["ours_MB"] = oursMB / n;
    state.counters["bare_MB"] = bareMB / n;
    state.counters["mem_ratio"] = bareMB > 0 ? oursMB / bareMB : 0;
    state.counters["ours_ms"] = oursMs / n;
    state.counters["bare_ms"] = bareMs / n;
    state.counters["time_ratio"] = bareMs > 0 ? oursMs / bareMs : 0;
}
BENCHMARK(BM_GifBombFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
