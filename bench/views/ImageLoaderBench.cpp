// The image loader's costs: decoding and shaping an avatar and a 1280-px photo off the main
// thread, and answering from memory on the main thread.
#include <benchmark/benchmark.h>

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
BENCHMARK(BM_MemoryCacheHit);
BENCHMARK_MAIN();
