#pragma once
// The one place remote images come from. A screen names an image by its URL and a filter (see
// UIImageTools) and hands over the view that shows it. Shaped images stay in memory up to a
// 16 MiB estimate, evicted oldest-inserted first; the downloaded bytes stay on disk in
// "ImageCache" under the caches folder, one file per URL named by the URL's MD5, shared by
// every filter. Disk reads and downloads run on operation queues as wide as the host has
// processors, disk writes one at a time; decoding and shaping run on the image operation's
// processing queue. Views waiting for the same URL and filter share one load.
//
// Every public operation, and every delivery to a view, happens on the main thread.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/core/Object.h"
#include "platform/gfx/Image.h"
#include "platform/net/Operation.h"
#include "platform/ui/View.h"
#include "views/CacheImage.h"

class TamorImageLoader : public core::Object {
public:
    static constexpr std::uint64_t kMemoryBudget = 16 * 1024 * 1024;
    static constexpr double kDownloadTimeout = 5;
    // Files whose last change is this old or older go on a partial disk clean.
    static constexpr double kDiskMaxAge = 2 * 24 * 3600;

    // The process's loader, made on first use with the folder "ImageCache" under the caches
    // folder; it lives for the process.
    static std::shared_ptr<TamorImageLoader> Instance();

    // A loader of its own over the given folder (created when missing); for tests and tools.
    explicit TamorImageLoader(std::string diskCachePath);
    ~TamorImageLoader() override;
    TamorImageLoader(const TamorImageLoader&) = delete;
    TamorImageLoader& operator=(const TamorImageLoader&) = delete;

    // "<url>_<filter>", or the URL alone without a filter.
    static std::string memoryKey(const std::string& url, const std::optional<std::string>& filter);

    // The shaped image from memory only, or a null image; also null for an empty URL or no
    // view. On a hit with cancel, the view first stops waiting for any pending load, so that
    // no older load overwrites what the caller shows now.
    gfx::Image getImageFromMemoryForImageViewAndFilterCancel(const std::string& url,
                                                             const std::shared_ptr<ui::View>& view,
                                                             const std::optional<std::string>& filter, bool cancel);
    // Binds the view to (url, filter): the image arrives later through the view (see
    // TamorImageLoaderTarget). Does not look in memory: ask getImage... first. With cancel the
    // view leaves the loads it waited for; a load left with no view is cancelled. A view asking
    // for what is already loading joins that load. Nothing for an empty URL or no view.
    void loadImageAndImageViewAndFilterCancel(const std::string& url, const std::shared_ptr<ui::View>& view,
                                              const std::optional<std::string>& filter, bool cancel);
    // The view stops waiting everywhere; loads left with no view are cancelled and forgotten.
    void cancelLoadingForImageView(const std::shared_ptr<ui::View>& view);

    // Drops every image in memory and the disk writes not yet started; loads go on.
    void clearMemory();
    // all: empties the disk cache; else removes the files not changed for two days.
    void cleanDisk(bool all);

    // The image in memory under key; with fromDisk, on a miss, the disk file of key read and
    // decoded here and now, and kept in memory under key.
    gfx::Image imageFromKey(const std::string& key);
    gfx::Image imageFromKeyFromDisk(const std::string& key, bool fromDisk);

    // With toDisk: queues writing data (or, without data, the JPEG form of the image) to the
    // file of key (a URL). Else keeps filterImage (or image) in memory under the memory key of
    // key and filter, unless one is there. Nothing without an image or with an empty key.
    // Safe to call from the processing queue with toDisk.
    void storeImageImageDataForKeyToDiskAndFilterAndFilterImage(const gfx::Image& image,
                                                                const std::optional<std::string>& data,
                                                                const std::string& key, bool toDisk,
                                                                const std::optional<std::string>& filter,
                                                                const gfx::Image& filterImage);
    // The disk write itself, replacing any file there (runs on the write queue).
    void storeKeyWithDataToDisk(const std::string& url, const std::optional<std::string>& data,
                                const gfx::Image& image);

    // The file for a URL: its MD5 in hex inside the cache folder, whatever the URL holds.
    std::string cachePathForKey(const std::string& key) const;
    const std::string& diskCachePath() const { return diskCachePath_; }

    // --- State, for diagnostics and tests
    std::uint64_t currentImageCacheSize() const { return currentImageCacheSize_; }
    std::size_t memoryImageCount() const { return memCache_.size(); }
    const std::vector<std::string>& memoryKeysInOrder() const { return memArray_; }
    std::size_t pendingLoadCount() const { return imageLoading_.size(); }
    std::shared_ptr<CacheImage> pendingLoad(const std::string& key) const;
    // Disk writes queued or running.
    std::size_t pendingDiskWriteCount() const { return cacheInQueue_.operationCount(); }
    // Told of every finished load on the main thread, before the views get it: the memory key,
    // where the image came from ("disk" or "network") and the image (null when there is none).
    using LoadObserver = std::function<void(const std::string& key, const std::string& source, const gfx::Image& image)>;
    void setLoadObserver(LoadObserver observer) { loadObserver_ = std::move(observer); }

    // Memory estimate of one image: 4 bytes for each of its pixels.
    static std::uint64_t memoryEstimate(const gfx::Image& image);

private:
    void detachImageView(const ui::View* view, const std::string* joinKey, bool* joined,
                         const std::shared_ptr<ui::View>& joiner);
    void startDiskLoad(const std::shared_ptr<CacheImage>& load, const std::string& url,
                       const std::optional<std::string>& filter);
    void startNetworkLoad(const std::shared_ptr<CacheImage>& load, const std::string& url,
                          const std::optional<std::string>& filter, double scale);
    void finishLoad(const std::shared_ptr<CacheImage>& load, const gfx::Image& image, const std::string& source);
    void insertIntoMemory(const std::string& key, const gfx::Image& image);
    void clearSomeMemory();

    std::string diskCachePath_;
    std::unordered_map<std::string, gfx::Image> memCache_;
    std::vector<std::string> memArray_;
    std::unordered_map<std::string, std::shared_ptr<CacheImage>> imageLoading_;
    net::OperationQueue cacheInQueue_{"com.tamor.image-loader.cache-in"};
    net::OperationQueue cacheOutQueue_{"com.tamor.image-loader.cache-out"};
    net::OperationQueue networkOutQueue_{"com.tamor.image-loader.network-out"};
    std::uint64_t currentImageCacheSize_ = 0;
    LoadObserver loadObserver_;
};
