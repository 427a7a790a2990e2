// The image loader's costs: decoding and shaping an avatar and a 1280-px photo off the main
// thread, and answering from memory on the main thread.
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <chrono>
#include <csetjmp>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "SDK/transport/TamorImage.h"
#include "platform/gfx/Context.h"
#include "platform/ui/ImageView.h"
#include "views/TamorImageLoader.h"
#include "views/UIImageTools.h"

namespace {

// A JPEG with a photo's texture: gradients and noise, so the encoder cannot cheat.
std::string photoJPEG(int width, int height) {
    gfx::Context c({double(width), double(height)}, 1);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> unit(0, 1);
    for (int i = 0; i < 400; ++i) {
        c.setFillColor(gfx::Color{unit(random), unit(random), unit(random), 0.6});
        c.fillRect({unit(random) * width, unit(random) * height, unit(random) * width / 4, unit(random) * height / 4});
    }
    return c.makeImage().encodeJPEG(0.85);
}

void decodeAndShape(benchmark::State& state, int width, int height, const std::optional<std::string>& filter) {
    std::string bytes = photoJPEG(width, height);
    for (auto _ : state) {
        gfx::Image image = UIImageTools::imageWithDecoded(TamorImage::imageWithData(bytes));
        gfx::Image shaped = UIImageTools::decodedImageWithImageAndFilter(image, filter, 2);
        benchmark::DoNotOptimize(shaped.surface());
    }
    state.SetItemsProcessed(state.iterations());
}

void BM_AvatarDecodeAndFilter(benchmark::State& state) { decodeAndShape(state, 100, 100, "10_49_49_aspfill"); }
void BM_PhotoDecodeAndFilterThumbnail(benchmark::State& state) { decodeAndShape(state, 1280, 960, "4_130_100_aspfill"); }
void BM_PhotoDecodeFullSize(benchmark::State& state) { decodeAndShape(state, 1280, 960, std::nullopt); }

// The photo grid's tile: a 1280 x 960 JPEG shaped to a 75-point square at scale 2, decoded
// at the nearest reduced scale that covers the tile, as the loader does.
constexpr const char* kGridTile = "0_75_75_aspfill";
constexpr int kTilePixels = 150;

gfx::Image gridTile(const std::string& bytes) {
    auto decoded = TamorImage::imageWithDataFitting(bytes, kTilePixels, kTilePixels);
    return UIImageTools::decodedImageWithImageAndFilter(UIImageTools::imageWithDecoded(decoded), kGridTile, 2);
}

struct BareJpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

// libjpeg alone at a given scale: the floor any decoder of that file at that scale pays.
std::size_t bareScaledDecode(const std::string& bytes, unsigned denom, std::vector<unsigned char>& rows) {
    jpeg_decompress_struct info;
    BareJpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = [](j_common_ptr i) { std::longjmp(reinterpret_cast<BareJpegError*>(i->err)->jump, 1); };
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return 0;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    jpeg_read_header(&info, TRUE);
    info.out_color_space = JCS_EXT_BGRA;
    info.scale_num = 1;
    info.scale_denom = denom;
    jpeg_start_decompress(&info);
    const std::size_t stride = std::size_t(info.output_width) * 4;
    rows.resize(stride * info.output_height);
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return rows.size();
}

void BM_GridTileFromPhoto(benchmark::State& state) {
    std::string bytes = photoJPEG(1280, 960);
    for (auto _ : state) benchmark::DoNotOptimize(gridTile(bytes).surface());
    state.SetItemsProcessed(state.iterations());
}

void BM_BareScaledDecodeOfPhoto(benchmark::State& state) {
    std::string bytes = photoJPEG(1280, 960);
    const auto denom = static_cast<unsigned>(TamorImage::scaleDenominatorFitting(1280, 960, kTilePixels, kTilePixels));
    std::vector<unsigned char> rows;
    for (auto _ : state) benchmark::DoNotOptimize(bareScaledDecode(bytes, denom, rows));
    state.SetItemsProcessed(state.iterations());
}

// Both, alternating on the same file in the same run: "ratio" is the grid tile's time over the
// bare scaled decode's (the goal is at most 1.5).
void BM_GridTileOverBareScaledDecode(benchmark::State& state) {
    using clock = std::chrono::steady_clock;
    std::string bytes = photoJPEG(1280, 960);
    const auto denom = static_cast<unsigned>(TamorImage::scaleDenominatorFitting(1280, 960, kTilePixels, kTilePixels));
    std::vector<unsigned char> rows;
    clock::duration tile{}, bare{};
    for (auto _ : state) {
        auto t0 = clock::now();
        benchmark::DoNotOptimize(gridTile(bytes).surface());
        auto t1 = clock::now();
        benchmark::DoNotOptimize(bareScaledDecode(bytes, denom, rows));
        auto t2 = clock::now();
        tile += t1 - t0;
        bare += t2 - t1;
    }
    state.counters["ratio"] = bare.count() > 0 ? double(tile.count()) / double(bare.count()) : 0;
    state.counters["scale_denom"] = denom;
}

void BM_MemoryCacheHit(benchmark::State& state) {
    std::string folder = (std::filesystem::temp_directory_path() / "views_bench_ImageCache").string();
    auto loader = std::make_shared<TamorImageLoader>(folder);
    gfx::Image avatar = gfx::Image::blank({98, 98});
    std::vector<std::string> urls;
    for (int i = 0; i < 200; ++i) {
        urls.push_back("https://cdn.example.invalid/u" + std::to_string(i) + "/photo_100.jpg");
        loader->storeImageImageDataForKeyToDiskAndFilterAndFilterImage(avatar, std::nullopt, urls.back(), false,
                                                                       "10_49_49_aspfill", {});
    }
    auto view = std::make_shared<ui::ImageView>();
    std::size_t i = 0;
    for (auto _ : state) {
        gfx::Image hit = loader->getImageFromMemoryForImageViewAndFilterCancel(urls[i++ % urls.size()], view,
                                                                               "10_49_49_aspfill", true);
        benchmark::DoNotOptimize(hit.surface());
    }
    state.SetItemsProcessed(state.iterations());
    loader->cleanDisk(true);
    std::filesystem::remove_all(folder);
}

}  // namespace

BENCHMARK(BM_AvatarDecodeAndFilter)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PhotoDecodeAndFilterThumbnail)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PhotoDecodeFullSize)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTileFromPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BareScaledDecodeOfPhoto)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GridTileOverBareScaledDecode)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MemoryCacheHit);
BENCHMARK_MAIN();
