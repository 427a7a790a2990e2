#include <gtest/gtest.h>

#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <map>
#include <mutex>

#include "platform/core/AtomicFile.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/RunLoop.h"
#include "platform/gfx/Context.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "tests/platform/net/LoopbackServer.h"
#include "tests/support/TestSupport.h"
#include "views/TamorImageLoader.h"
#include "views/TamorImageLoaderTarget.h"

namespace fs = std::filesystem;

namespace {

std::string pngOfSize(int width, int height) {
    gfx::Context c({double(width), double(height)}, 1);
    c.setFillColor(gfx::Color{0.2, 0.4, 0.8, 1});
    c.fillRect({0, 0, double(width), double(height)});
    return c.makeImage().encodePNG();
}

// A view that hears every outcome with its key, as the attachment block does.
class KeyedView : public ui::View, public TamorImageLoaderTarget {
public:
    std::vector<std::pair<gfx::Image, std::string>> received;
    void setImageForKey(const gfx::Image& image, const std::string& key) override { received.emplace_back(image, key); }
};

// Serves PNGs of the size its path names ("/a/40x30.png"), counts requests per path, and holds
// answers to paths under "/slow/" until released.
class ImageServer {
public:
    ImageServer() {
        server_.http.Get(R"(/(\w+)/(\d+)x(\d+)\.png)", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            if (req.matches[1] == "slow") {
                std::unique_lock lock(mutex_);
                cv_.wait_for(lock, std::chrono::seconds(10), [this] { return released_; });
            }
            res.set_content(pngOfSize(std::stoi(req.matches[2]), std::stoi(req.matches[3])), "image/png");
        });
        server_.http.Get("/garbage.png", [this](const httplib::Request& req, httplib::Response& res) {
            count(req.path);
            res.set_content("no image at all", "image/png");
        });
        server_.start();
    }
    ~ImageServer() { release(); }
    std::string url(const std::string& path) const { return server_.url(path); }
    int requests(const std::string& path) {
        std::lock_guard lock(mutex_);
        return counts_[path];
    }
    void release() {
        {
            std::lock_guard lock(mutex_);
            released_ = true;
        }
        cv_.notify_all();
    }

private:
    void count(const std::string& path) {
        std::lock_guard lock(mutex_);
        ++counts_[path];
    }
    std::mutex mutex_;
    std::condition_variable cv_;
    bool released_ = false;
    std::map<std::string, int> counts_;
    testsupport::LoopbackServer server_;
};

class TamorImageLoaderTest : public ::testing::Test {
protected:
    void SetUp() override { loader = makeLoader(); }

    std::shared_ptr<TamorImageLoader> makeLoader() {
        auto l = std::make_shared<TamorImageLoader>(dir.str() + "/ImageCache");
        l->setLoadObserver([this](const std::string& key, const std::string& source, const gfx::Image&) {
            sources[key] = source;
        });
        return l;
    }
    bool runUntil(const std::function<bool()>& pred) { return core::RunLoop::main().runUntil(pred, 10); }
    bool waitForDiskWrites() {
        return runUntil([&] { return loader->pendingDiskWriteCount() == 0; });
    }
    std::size_t filesOnDisk() const {
        return std::distance(fs::directory_iterator(loader->diskCachePath()), fs::directory_iterator());
    }

    testsupport::TempDir dir;
    ImageServer server;
    std::shared_ptr<TamorImageLoader> loader;
    std::map<std::string, std::string> sources;
};

}  // namespace

TEST_F(TamorImageLoaderTest, KeysAndFileNames) {
    EXPECT_EQ(TamorImageLoader::memoryKey("http://h/a.png", std::nullopt), "http://h/a.png");
    EXPECT_EQ(TamorImageLoader::memoryKey("http://h/a.png", ""), "http://h/a.png_");
    EXPECT_EQ(TamorImageLoader::memoryKey("http://h/a.png", "4_28_28_aspfill"), "http://h/a.png_4_28_28_aspfill");
    // Whatever the URL holds, its file is a 32-digit hex name right inside the cache folder.
    for (const char* url : {"http://h/a.png", "../../etc/passwd", "/tmp/x", "file:///etc/passwd", ""}) {
        fs::path path = loader->cachePathForKey(url);
        EXPECT_EQ(path.parent_path(), fs::path(loader->diskCachePath())) << url;
        EXPECT_EQ(path.filename().string().size(), 32u) << url;
        EXPECT_EQ(path.filename().string().find_first_not_of("0123456789abcdef"), std::string::npos) << url;
    }
    // No URL or no view: nothing happens.
    auto view = std::make_shared<ui::ImageView>();
    loader->loadImageAndImageViewAndFilterCancel("", view, "4", true);
    loader->loadImageAndImageViewAndFilterCancel(server.url("/a/4x4.png"), nullptr, "4", true);
    EXPECT_EQ(loader->pendingLoadCount(), 0u);
    EXPECT_TRUE(loader->getImageFromMemoryForImageViewAndFilterCancel("", view, "4", true).isNull());
}

TEST_F(TamorImageLoaderTest, ViewsWaitingForOneImageShareOneDownloadAndTheDiskServesOtherFilters) {
    std::string url = server.url("/a/40x30.png");
    auto first = std::make_shared<ui::ImageView>();
    auto second = std::make_shared<KeyedView>();
    auto button = std::make_shared<ui::Button>();
    loader->loadImageAndImageViewAndFilterCancel(url, first, "4_20_20_aspfill", true);
    loader->loadImageAndImageViewAndFilterCancel(url, second, "4_20_20_aspfill", true);
    loader->loadImageAndImageViewAndFilterCancel(url, button, "4_20_20_aspfill", false);
    EXPECT_EQ(loader->pendingLoadCount(), 1u);
    ASSERT_TRUE(runUntil([&] { return !first->image().isNull() && !second->received.empty(); }));
    std::string key = url + "_4_20_20_aspfill";
    EXPECT_EQ(server.requests("/a/40x30.png"), 1);
    EXPECT_EQ(sources[key], "network");
    EXPECT_EQ(first->image().pixelWidth(), 40);  // 20 points at scale 2
    ASSERT_EQ(second->received.size(), 1u);
    EXPECT_EQ(second->received[0].second, key);
    EXPECT_FALSE(button->imageForState(ui::ControlStateNormal).isNull());
    EXPECT_EQ(loader->pendingLoadCount(), 0u);
    EXPECT_FALSE(loader->getImageFromMemoryForImageViewAndFilterCancel(url, first, "4_20_20_aspfill", true).isNull());

    // A second filter of the same URL: a second memory entry from the one disk file.
    ASSERT_TRUE(waitForDiskWrites());
    EXPECT_EQ(filesOnDisk(), 1u);
    auto other = std::make_shared<ui::ImageView>();
    loader->loadImageAndImageViewAndFilterCancel(url, other, "4", true);
    ASSERT_TRUE(runUntil([&] { return !other->image().isNull(); }));
    EXPECT_EQ(sources[url + "_4"], "disk");
    EXPECT_EQ(other->image().pixelWidth(), 40);  // the source's own size
    EXPECT_EQ(loader->memoryImageCount(), 2u);
    EXPECT_EQ(filesOnDisk(), 1u);
    EXPECT_EQ(server.requests("/a/40x30.png"), 1);

    // A later start finds the file too.
    auto later = makeLoader();
    auto view = std::make_shared<ui::ImageView>();
    later->loadImageAndImageViewAndFilterCancel(url, view, "4_20_20_aspfill", true);
    ASSERT_TRUE(runUntil([&] { return !view->image().isNull(); }));
    EXPECT_EQ(sources[key], "disk");
    EXPECT_EQ(server.requests("/a/40x30.png"), 1);
}

TEST_F(TamorImageLoaderTest, AReboundViewLeavesItsOldLoadWhichEndsOnlyWithItsLastView) {
    std::string slow = server.url("/slow/10x10.png"), fast = server.url("/b/12x12.png");
    auto one = std::make_shared<KeyedView>();
    auto two = std::make_shared<KeyedView>();
    loader->loadImageAndImageViewAndFilterCancel(slow, one, "4", true);
    loader->loadImageAndImageViewAndFilterCancel(slow, two, "4", true);
    ASSERT_TRUE(runUntil([&] { return server.requests("/slow/10x10.png") == 1; }));

    loader->loadImageAndImageViewAndFilterCancel(fast, one, "4", true);
    auto slowLoad = loader->pendingLoad(slow + "_4");
    ASSERT_TRUE(slowLoad);  // two still waits
    EXPECT_EQ(slowLoad->imageViewCount(), 1u);
    EXPECT_TRUE(slowLoad->containsImageView(two.get()));
    ASSERT_TRUE(runUntil([&] { return !one->received.empty(); }));

    // The last view leaves by way of a memory hit: the slow load is cancelled and forgotten.
    EXPECT_FALSE(loader->getImageFromMemoryForImageViewAndFilterCancel(fast, two, "4", true).isNull());
    EXPECT_FALSE(loader->pendingLoad(slow + "_4"));
    server.release();
    // A later load shows that nothing of the cancelled one was delivered or kept.
    auto probe = std::make_shared<KeyedView>();
    loader->loadImageAndImageViewAndFilterCancel(server.url("/b/2x2.png"), probe, "4", true);
    ASSERT_TRUE(runUntil([&] { return !probe->received.empty(); }));
    core::RunLoop::main().runUntil([] { return false; }, 0.2);
    ASSERT_EQ(one->received.size(), 1u);
    EXPECT_EQ(one->received[0].second, fast + "_4");
    EXPECT_TRUE(two->received.empty());
    EXPECT_TRUE(loader->getImageFromMemoryForImageViewAndFilterCancel(slow, two, "4", false).isNull());
}

TEST_F(TamorImageLoaderTest, FailuresReachKeyedViewsAsNothingAndLeaveImageViewsAlone) {
    struct Case {
        std::string path;
        bool requested;
    };
    const Case cases[] = {
        {"/missing.png", true},   // 404
        {"/garbage.png", true},   // an answer that is no image
    };
    for (const auto& c : cases) {
        std::string url = server.url(c.path);
        auto keyed = std::make_shared<KeyedView>();
        auto plain = std::make_shared<ui::ImageView>();
        gfx::Image placeholder = gfx::Image::blank({3, 3});
        plain->setImage(placeholder);
        loader->loadImageAndImageViewAndFilterCancel(url, keyed, "4", true);
        loader->loadImageAndImageViewAndFilterCancel(url, plain, "4", true);
        ASSERT_TRUE(runUntil([&] { return !keyed->received.empty(); })) << c.path;
        EXPECT_TRUE(keyed->received[0].first.isNull()) << c.path;
        EXPECT_EQ(keyed->received[0].second, url + "_4");
        EXPECT_EQ(plain->image().pixelWidth(), placeholder.pixelWidth()) << c.path;
        EXPECT_EQ(loader->pendingLoadCount(), 0u);
    }
    ASSERT_TRUE(waitForDiskWrites());
    EXPECT_EQ(loader->memoryImageCount(), 0u);
    EXPECT_EQ(filesOnDisk(), 0u);  // nothing that does not decode is kept

    // An address that is not on the web is never read, even when it names a readable file.
    auto keyed = std::make_shared<KeyedView>();
    std::string local = dir.str() + "/local.png";
    ASSERT_FALSE(core::writeFileAtomically(local, pngOfSize(2, 2)));
    loader->loadImageAndImageViewAndFilterCancel("file://" + local, keyed, "4", true);
    ASSERT_TRUE(runUntil([&] { return !keyed->received.empty(); }));
    EXPECT_TRUE(keyed->received[0].first.isNull());
}

TEST_F(TamorImageLoaderTest, ACorruptCacheFileIsReplacedByAFreshDownload) {
    std::string url = server.url("/c/8x6.png");
    std::string path = loader->cachePathForKey(url);
    ASSERT_FALSE(core::writeFileAtomically(path, "\x89PNG broken"));
    auto view = std::make_shared<ui::ImageView>();
    loader->loadImageAndImageViewAndFilterCancel(url, view, std::nullopt, true);
    ASSERT_TRUE(runUntil([&] { return !view->image().isNull(); }));
    EXPECT_EQ(sources[url], "network");
    EXPECT_EQ(view->image().pixelWidth(), 8);
    ASSERT_TRUE(waitForDiskWrites());
    EXPECT_EQ(core::readWholeFile(path), pngOfSize(8, 6));
}

TEST_F(TamorImageLoaderTest, MemoryIsEvictedOldestFirstFromSixteenMebibytes) {
    auto image = [](int w, int h) { return gfx::Image::blank({double(w), double(h)}); };
    auto store = [&](const std::string& key, const gfx::Image& i) {
        loader->storeImageImageDataForKeyToDiskAndFilterAndFilterImage(i, std::nullopt, key, false, std::nullopt, {});
    };
    store("a", image(2048, 1024));  // 8 MiB
    store("b", image(1024, 1024));  // 4 MiB
    store("c", image(1024, 512));   // 2 MiB
    EXPECT_EQ(loader->currentImageCacheSize(), 14u << 20);
    store("a", image(16, 16));  // already there: kept as it was
    EXPECT_EQ(loader->currentImageCacheSize(), 14u << 20);
    store("d", image(1024, 511));  // just under the budget
    EXPECT_EQ(loader->memoryImageCount(), 4u);
    store("e", image(1, 1024));  // exactly 16 MiB: the oldest goes, and that is enough
    EXPECT_EQ(loader->currentImageCacheSize(), (8u << 20));
    EXPECT_EQ(loader->memoryKeysInOrder(), (std::vector<std::string>{"b", "c", "d", "e"}));
    store("f", image(2048, 1536));  // 20 MiB: b goes, 16 MiB is still too much, c goes
    EXPECT_EQ(loader->memoryKeysInOrder(), (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_LT(loader->currentImageCacheSize(), TamorImageLoader::kMemoryBudget);

    // The same image loaded twice is counted once.
    loader->clearMemory();
    std::string url = server.url("/d/16x16.png");
    for (int round = 0; round < 2; ++round) {
        auto view = std::make_shared<ui::ImageView>();
        loader->loadImageAndImageViewAndFilterCancel(url, view, std::nullopt, true);
        ASSERT_TRUE(runUntil([&] { return !view->image().isNull(); }));
        ASSERT_TRUE(waitForDiskWrites());
    }
    EXPECT_EQ(loader->currentImageCacheSize(), 16u * 16 * 4);

    // A memory warning empties memory.
    core::NotificationCenter::defaultCenter().post(ui::kApplicationDidReceiveMemoryWarningNotification);
    EXPECT_EQ(loader->memoryImageCount(), 0u);
    EXPECT_EQ(loader->currentImageCacheSize(), 0u);
}

TEST_F(TamorImageLoaderTest, ClearingMemoryDuringALoadKeepsItsResult) {
    std::string url = server.url("/slow/5x5.png");
    auto view = std::make_shared<ui::ImageView>();
    loader->loadImageAndImageViewAndFilterCancel(url, view, "4", true);
    ASSERT_TRUE(runUntil([&] { return server.requests("/slow/5x5.png") == 1; }));
    loader->clearMemory();
    server.release();
    ASSERT_TRUE(runUntil([&] { return !view->image().isNull(); }));
    EXPECT_EQ(loader->memoryImageCount(), 1u);
    EXPECT_FALSE(loader->imageFromKeyFromDisk(url + "_4", false).isNull());
}

TEST_F(TamorImageLoaderTest, CleaningTheDiskByAgeOrWhole) {
    auto put = [&](const std::string& url, double ageSeconds) {
        std::string path = loader->cachePathForKey(url);
        ASSERT_FALSE(core::writeFileAtomically(path, pngOfSize(3, 3)));
        fs::last_write_time(path, fs::file_time_type::clock::now() -
                                      std::chrono::duration_cast<fs::file_time_type::duration>(
                                          std::chrono::duration<double>(ageSeconds)));
    };
    put("http://h/old", 2 * 86400 + 60);
    put("http://h/new", 2 * 86400 - 60);
    loader->cleanDisk(false);
    EXPECT_FALSE(fs::exists(loader->cachePathForKey("http://h/old")));
    EXPECT_TRUE(fs::exists(loader->cachePathForKey("http://h/new")));
    // What stays on disk reads back into memory on request.
    EXPECT_EQ(loader->imageFromKey("http://h/new").pixelWidth(), 3);
    EXPECT_EQ(loader->memoryImageCount(), 1u);
    loader->cleanDisk(true);
    EXPECT_EQ(filesOnDisk(), 0u);
    EXPECT_TRUE(fs::is_directory(loader->diskCachePath()));
}
