#include "views/TamorImageLoader.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <mutex>
#include <thread>

#include "SDK/transport/TamorImageRequestOperation.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/Md5.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/net/Url.h"
#include "platform/ui/Application.h"
#include "platform/ui/Screen.h"
#include "views/InvocationOperation.h"
#include "views/UIImageTools.h"

namespace fs = std::filesystem;

namespace {

int processorCount() { return static_cast<int>(std::max(1u, std::thread::hardware_concurrency())); }

// On a one-processor host the shaping work yields a little to the screens first.
void yieldOnSingleProcessor() {
    if (std::thread::hardware_concurrency() == 1) std::this_thread::sleep_for(std::chrono::milliseconds(50));
}

// The shaped image, or the decoded one when shaping gives nothing; null when nothing decoded.
gfx::Image shape(const TamorImagePtr& decoded, const std::optional<std::string>& filter, double scale) {
    gfx::Image image = UIImageTools::imageWithDecoded(decoded);
    if (image.isNull()) return image;
    gfx::Image shaped = UIImageTools::decodedImageWithImageAndFilter(image, filter, scale);
    return shaped.isNull() ? image : shaped;
}

// A filter that names a size needs no more pixels than that size at the screen's scale: the
// image operation may decode a JPEG at a reduced scale that still covers it.
void decodeNoMoreThanTheFilterNeeds(TamorImageRequestOperation& operation, const std::optional<std::string>& filter,
                                    double scale) {
    if (!filter) return;
    UIImageTools::Filter f = UIImageTools::parseFilter(*filter);
    if (!f.size) return;
    const double w = std::trunc(f.size->width * scale), h = std::trunc(f.size->height * scale);
    if (w >= 1 && h >= 1 && w <= gfx::codec::kMaxSide && h <= gfx::codec::kMaxSide)
        operation.setDecodeFitting(static_cast<int>(w), static_cast<int>(h));
}

bool isWebURL(const std::string& url) {
    auto scheme = url.substr(0, url.find(':'));
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return url.find(':') != std::string::npos && (scheme == "http" || scheme == "https");
}

void writeToDisk(const std::string& path, const std::optional<std::string>& data, const gfx::Image& image) {
    std::string encoded;
    if (!data) {
        std::string error;
        encoded = image.encodeJPEG(1.0, &error);
        if (encoded.empty()) {
            core::logWarning("image cache: cannot encode an image for the disk: " + error);
            return;
        }
    }
    if (auto error = core::writeFileAtomically(path, data ? *data : encoded, 0600))
        core::logWarning("image cache: cannot write " + path + ": " + error->description());
}

}  // namespace

std::shared_ptr<TamorImageLoader> TamorImageLoader::Instance() {
    // Never destroyed: screens held by the roots' statics cancel their loads from their
    // destructors at exit, after function-local statics like this one would be gone.
    static core::OnceFlag once;
    static auto* instance = new std::shared_ptr<TamorImageLoader>();
    core::once(once, [] { *instance = std::make_shared<TamorImageLoader>(core::Paths::caches() + "/ImageCache"); });
    return *instance;
}

TamorImageLoader::TamorImageLoader(std::string diskCachePath) : diskCachePath_(std::move(diskCachePath)) {
    if (!core::makeDirectories(diskCachePath_))
        core::logWarning("image cache: cannot create the folder " + diskCachePath_ + "; images load from the network");
    cacheInQueue_.setMaxConcurrentOperationCount(1);
    cacheOutQueue_.setMaxConcurrentOperationCount(processorCount());
    networkOutQueue_.setMaxConcurrentOperationCount(processorCount());
    auto& center = core::NotificationCenter::defaultCenter();
    for (const char* name : {ui::kApplicationDidReceiveMemoryWarningNotification, ui::kApplicationDidEnterBackgroundNotification})
        center.addObserver(this, name, [this](const core::Notification&) { clearMemory(); });
}

TamorImageLoader::~TamorImageLoader() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    for (auto& [key, load] : imageLoading_) load->cancelAndClear();
}

std::string TamorImageLoader::memoryKey(const std::string& url, const std::optional<std::string>& filter) {
    return filter ? url + "_" + *filter : url;
}

std::string TamorImageLoader::cachePathForKey(const std::string& key) const {
    return diskCachePath_ + "/" + core::md5Hex(key);
}

std::uint64_t TamorImageLoader::memoryEstimate(const gfx::Image& image) {
    gfx::Size size = image.size();
    return static_cast<std::uint64_t>(size.width * size.height * image.scale() * 4);
}

std::shared_ptr<CacheImage> TamorImageLoader::pendingLoad(const std::string& key) const {
    auto it = imageLoading_.find(key);
    return it == imageLoading_.end() ? nullptr : it->second;
}

// ---- memory

gfx::Image TamorImageLoader::getImageFromMemoryForImageViewAndFilterCancel(const std::string& url,
                                                                           const std::shared_ptr<ui::View>& view,
                                                                           const std::optional<std::string>& filter,
                                                                           bool cancel) {
    if (url.empty() || !view) return {};
    auto it = memCache_.find(memoryKey(url, filter));
    if (it == memCache_.end()) return {};
    gfx::Image image = it->second;
    if (cancel) cancelLoadingForImageView(view);
    return image;
}

void TamorImageLoader::insertIntoMemory(const std::string& key, const gfx::Image& image) {
    auto it = memCache_.find(key);
    if (it != memCache_.end()) {
        // Two loads of one key may both finish: the total counts the image once.
        currentImageCacheSize_ -= std::min(currentImageCacheSize_, memoryEstimate(it->second));
        it->second = image;
    } else {
        memCache_.emplace(key, image);
    }
    memArray_.push_back(key);
    currentImageCacheSize_ += memoryEstimate(image);
    if (currentImageCacheSize_ >= kMemoryBudget) clearSomeMemory();
}

void TamorImageLoader::clearSomeMemory() {
    std::size_t i = 0;
    while (i < memArray_.size()) {
        auto it = memCache_.find(memArray_[i]);
        if (it == memCache_.end()) {
            ++i;
            continue;
        }
        currentImageCacheSize_ -= std::min(currentImageCacheSize_, memoryEstimate(it->second));
        std::string key = memArray_[i];
        std::erase(memArray_, key);
        memCache_.erase(it);
        if (currentImageCacheSize_ < kMemoryBudget) return;
    }
}

void TamorImageLoader::clearMemory() {
    cacheInQueue_.cancelAllOperations();
    memCache_.clear();
    memArray_.clear();
    currentImageCacheSize_ = 0;
}

gfx::Image TamorImageLoader::imageFromKey(const std::string& key) { return imageFromKeyFromDisk(key, true); }

gfx::Image TamorImageLoader::imageFromKeyFromDisk(const std::string& key, bool fromDisk) {
    if (auto it = memCache_.find(key); it != memCache_.end()) return it->second;
    if (!fromDisk) return {};
    auto bytes = core::readWholeFile(cachePathForKey(key));
    if (!bytes) return {};
    gfx::Image image = UIImageTools::imageWithDecoded(TamorImage::imageWithData(*bytes));
    if (!image.isNull()) insertIntoMemory(key, image);
    return image;
}

// ---- disk

void TamorImageLoader::storeImageImageDataForKeyToDiskAndFilterAndFilterImage(const gfx::Image& image,
                                                                              const std::optional<std::string>& data,
                                                                              const std::string& key, bool toDisk,
                                                                              const std::optional<std::string>& filter,
                                                                              const gfx::Image& filterImage) {
    if (image.isNull() || key.empty()) return;
    if (toDisk) {
        cacheInQueue_.addOperation(std::make_shared<InvocationOperation>(
            [path = cachePathForKey(key), data, image] { writeToDisk(path, data, image); }));
        return;
    }
    std::string memory = memoryKey(key, filter);
    if (!memCache_.count(memory)) insertIntoMemory(memory, filterImage.isNull() ? image : filterImage);
}

void TamorImageLoader::storeKeyWithDataToDisk(const std::string& url, const std::optional<std::string>& data,
                                              const gfx::Image& image) {
    writeToDisk(cachePathForKey(url), data, image);
}

void TamorImageLoader::cleanDisk(bool all) {
    std::error_code ec;
    if (all) {
        cacheInQueue_.cancelAllOperations();
        fs::remove_all(diskCachePath_, ec);
        if (ec) core::logWarning("image cache: cannot empty " + diskCachePath_ + ": " + ec.message());
        if (!core::makeDirectories(diskCachePath_)) core::logWarning("image cache: cannot create " + diskCachePath_);
        return;
    }
    auto limit = fs::file_time_type::clock::now() -
                 std::chrono::duration_cast<fs::file_time_type::duration>(std::chrono::duration<double>(kDiskMaxAge));
    std::vector<fs::path> old;
    for (auto it = fs::recursive_directory_iterator(diskCachePath_, ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec)) {
        std::error_code fileError;
        if (!it->is_regular_file(fileError)) continue;
        auto changed = it->last_write_time(fileError);
        if (!fileError && changed <= limit) old.push_back(it->path());
    }
    for (const auto& path : old) fs::remove(path, ec);
}

// ---- loading

void TamorImageLoader::detachImageView(const ui::View* view, const std::string* joinKey, bool* joined,
                                       const std::shared_ptr<ui::View>& joiner) {
    std::vector<std::shared_ptr<CacheImage>> loads;
    loads.reserve(imageLoading_.size());
    for (auto& entry : imageLoading_) loads.push_back(entry.second);
    std::vector<std::string> emptied;
    for (auto& load : loads) {
        load->removeImageView(view);
        if (joinKey && load->key() == *joinKey) {
            load->addImageView(joiner);
            *joined = true;
        }
        if (load->imageViewCount() == 0) {
            load->cancelAndClear();
            emptied.push_back(load->key());
        }
    }
    for (const auto& key : emptied) imageLoading_.erase(key);
}

void TamorImageLoader::cancelLoadingForImageView(const std::shared_ptr<ui::View>& view) {
    if (!view) return;
    detachImageView(view.get(), nullptr, nullptr, nullptr);
}

void TamorImageLoader::loadImageAndImageViewAndFilterCancel(const std::string& url, const std::shared_ptr<ui::View>& view,
                                                            const std::optional<std::string>& filter, bool cancel) {
    if (url.empty() || !view) return;
    std::string key = memoryKey(url, filter);
    if (cancel) {
        bool joined = false;
        detachImageView(view.get(), &key, &joined, view);
        if (joined) return;
    } else if (auto pending = pendingLoad(key)) {
        // One load serves every view that asks for the same image.
        pending->addImageView(view);
        return;
    }
    auto load = std::make_shared<CacheImage>(key);
    load->addImageView(view);
    imageLoading_[key] = load;
    startDiskLoad(load, url, filter);
}

void TamorImageLoader::startDiskLoad(const std::shared_ptr<CacheImage>& load, const std::string& url,
                                     const std::optional<std::string>& filter) {
    double scale = ui::Screen::mainScreen().scale();
    std::string path = cachePathForKey(url);
    std::weak_ptr<TamorImageLoader> weak = self<TamorImageLoader>();
    // The operation hands its decoded answer on; the shaped image travels beside it.
    auto shaped = std::make_shared<gfx::Image>();
    auto operation = TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
        net::Request(net::url::fileURLWithPath(path)),
        [shaped, filter, scale](const TamorImagePtr& decoded, const std::string&) {
            yieldOnSingleProcessor();
            *shaped = shape(decoded, filter, scale);
            return decoded;
        },
        [weak, load, shaped, url, filter, scale, path](const net::Request&, const std::optional<net::Response>&,
                                                       const TamorImagePtr&) {
            auto self = weak.lock();
            if (!self) return;
            if (shaped->isNull()) {
                // A file that reads but does not decode would hide this image for good.
                core::logWarning("image cache: a file that is no image was removed; loading " + core::redactUrl(url) +
                                 " again");
                std::error_code ec;
                fs::remove(path, ec);
                self->startNetworkLoad(load, url, filter, scale);
                return;
            }
            self->finishLoad(load, *shaped, "disk");
        },
        [weak, load, url, filter, scale](const net::Request&, const std::optional<net::Response>&, const net::Error&) {
            if (auto self = weak.lock()) self->startNetworkLoad(load, url, filter, scale);
        });
    decodeNoMoreThanTheFilterNeeds(*operation, filter, scale);
    load->setLoadOperation(operation);
    cacheOutQueue_.addOperation(operation);
}

void TamorImageLoader::startNetworkLoad(const std::shared_ptr<CacheImage>& load, const std::string& url,
                                        const std::optional<std::string>& filter, double scale) {
    if (!isWebURL(url)) {
        // Addresses come from the service: only the web is theirs to name, never a local file.
        core::logWarning("image: not a web address, not loaded: " + core::redactUrl(url));
        finishLoad(load, {}, "network");
        return;
    }
    std::weak_ptr<TamorImageLoader> weak = self<TamorImageLoader>();
    net::Request request(url);
    request.setTimeoutInterval(kDownloadTimeout);
    auto shaped = std::make_shared<gfx::Image>();
    auto operation = TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
        std::move(request),
        [weak, shaped, url, filter, scale](const TamorImagePtr& decoded, const std::string& body) {
            yieldOnSingleProcessor();
            *shaped = shape(decoded, filter, scale);
            // Only bytes that decode are worth keeping; every filter of the URL reads them.
            if (!shaped->isNull())
                if (auto self = weak.lock())
                    self->storeImageImageDataForKeyToDiskAndFilterAndFilterImage(UIImageTools::imageWithDecoded(decoded),
                                                                                 body, url, true, filter, {});
            return decoded;
        },
        [weak, load, shaped, url](const net::Request&, const std::optional<net::Response>&, const TamorImagePtr&) {
            auto self = weak.lock();
            if (!self) return;
            if (shaped->isNull()) core::logWarning("image: the answer is no image: " + core::redactUrl(url));
            self->finishLoad(load, *shaped, "network");
        },
        [weak, load, url](const net::Request&, const std::optional<net::Response>&, const net::Error& error) {
            core::logWarning("image: cannot load " + core::redactUrl(url) + ": " + error.description());
            if (auto self = weak.lock()) self->finishLoad(load, {}, "network");
        });
    decodeNoMoreThanTheFilterNeeds(*operation, filter, scale);
    load->setLoadOperation(operation);
    networkOutQueue_.addOperation(operation);
}

void TamorImageLoader::finishLoad(const std::shared_ptr<CacheImage>& load, const gfx::Image& image,
                                  const std::string& source) {
    if (!image.isNull()) insertIntoMemory(load->key(), image);
    if (auto it = imageLoading_.find(load->key()); it != imageLoading_.end() && it->second == load) imageLoading_.erase(it);
    if (loadObserver_) loadObserver_(load->key(), source, image);
    load->callAndClear(image);
}
