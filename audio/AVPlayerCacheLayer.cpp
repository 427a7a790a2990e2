#include "audio/AVPlayerCacheLayer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <future>
#include <random>
#include <system_error>

#include "audio/CacheRelayRequest.h"
#include "audio/RelayAccept.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"

namespace {

std::mutex gInstanceMutex;
std::shared_ptr<AVPlayerCacheLayer> gInstance;

std::string randomToken() {
    std::random_device rd;
    static const char* hex = "0123456789abcdef";
    std::string t;
    for (int i = 0; i < 8; ++i) {
        std::uint32_t v = rd();
        for (int k = 0; k < 4; ++k) {
            t.push_back(hex[(v >> (k * 8)) & 0xf]);
            t.push_back(hex[(v >> (k * 8 + 4)) & 0xf]);
        }
    }
    return t;
}

std::atomic<relay::AcceptFunction> gAccept{nullptr};

}  // namespace

relay::AcceptFunction relay::acceptFunction() {
    const AcceptFunction accept = gAccept.load();
    return accept ? accept : &::accept4;
}

void relay::setAcceptFunction(AcceptFunction accept) { gAccept = accept; }

AVPlayerCacheLayer::AVPlayerCacheLayer(const std::filesystem::path& folder)
    : cachePath_((folder / "AVCache").string()),
      tempPath_((folder / "AVTemp").string()),
      token_(randomToken()),
      fileLock_(std::make_shared<std::mutex>()) {
    std::error_code ec;
    // Partial files never outlive a launch.
    std::filesystem::remove_all(tempPath_, ec);
    // The member's tracks are theirs alone: the folders are made private, as the data folder is.
    if (!core::makeDirectories(tempPath_)) core::logError("cannot make the audio temp folder: " + std::string(std::strerror(errno)));
    if (!core::makeDirectories(cachePath_)) core::logError("cannot make the audio cache folder: " + std::string(std::strerror(errno)));
}

AVPlayerCacheLayer::~AVPlayerCacheLayer() { stopProxyLayer(); }

std::shared_ptr<AVPlayerCacheLayer> AVPlayerCacheLayer::Instance() {
    std::lock_guard lock(gInstanceMutex);
    if (!gInstance) gInstance = std::make_shared<AVPlayerCacheLayer>(std::filesystem::path(core::Paths::caches()) / "Private Documents");
    return gInstance;
}

std::shared_ptr<AVPlayerCacheLayer> AVPlayerCacheLayer::existingInstance() {
    std::lock_guard lock(gInstanceMutex);
    return gInstance;
}

int AVPlayerCacheLayer::startProxyLayer() {
    std::lock_guard state(stateMutex_);
    if (listenSocket_ >= 0) return port_.load();
    int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0) return -1;
    int one = 1;
    setsockopt(fd, SOL_SOCKET, SO_REUSEADDR, &one, sizeof one);
    std::random_device rd;
    int port = kFirstPort + static_cast<int>(rd() % kPortCount);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(static_cast<std::uint16_t>(port));
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    if (::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd, 64) != 0) {
        ::close(fd);
        return -1;
    }
    listenSocket_ = fd;
    port_ = port;
    loop_ = std::make_unique<core::RunLoop>();
    listenSource_ = loop_->addFdSource(fd, POLLIN, [this](short) { acceptConnections(); });
    core::RunLoop* loop = loop_.get();
    workingThread_ = std::thread([loop] { loop->run(); });
    return port;
}

void AVPlayerCacheLayer::stopProxyLayer() {
    std::lock_guard state(stateMutex_);
    if (listenSocket_ < 0) return;
    std::promise<void> cleared;
    loop_->post([this, &cleared] {
        performClear();
        cleared.set_value();
    });
    cleared.get_future().wait();
    loop_->stop();
    workingThread_.join();
    loop_.reset();
    ::close(listenSocket_);
    listenSocket_ = -1;
    port_ = -1;
}

void AVPlayerCacheLayer::performClear() {
    std::vector<std::shared_ptr<CacheLayerConnection>> dropped;
    {
        std::lock_guard lock(connectionsMutex_);
        dropped.swap(connections_);
        connectionsProxy_.clear();
    }
    dropped.clear();  // each closes silently, both sides
}

void AVPlayerCacheLayer::cancelConnectionsForAidOid(const std::string& aid, const std::string& oid) {
    if (aid.empty() || oid.empty()) return;
    std::lock_guard state(stateMutex_);
    if (!loop_) return;
    loop_->post([this, aid, oid] {
        std::vector<std::shared_ptr<CacheLayerConnection>> dropped;
        std::lock_guard lock(connectionsMutex_);
        for (auto it = connections_.begin(); it != connections_.end();) {
            if ((*it)->currentAID() == aid && (*it)->currentOID() == oid) {
                connectionsProxy_.erase(std::remove(connectionsProxy_.begin(), connectionsProxy_.end(), it->get()),
                                        connectionsProxy_.end());
                dropped.push_back(std::move(*it));
                it = connections_.erase(it);
            } else {
                ++it;
            }
        }
    });
}

void AVPlayerCacheLayer::acceptConnections() {
    for (;;) {
        int fd = relay::acceptFunction()(listenSocket_, nullptr, nullptr, SOCK_NONBLOCK | SOCK_CLOEXEC);
        if (fd < 0) {
            if (errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR || errno == ECONNABORTED) return;
            // Out of descriptors or memory: the waiting connection stays queued and the socket
            // stays readable, so asking again at once would spin. Pause, then listen again.
            core::logWarning(std::string("the audio relay cannot accept a connection: ") + std::strerror(errno) +
                             "; pausing");
            loop_->setFdEvents(listenSource_, 0);
            loop_->addTimer(kAcceptPause, 0, [this] { loop_->setFdEvents(listenSource_, POLLIN); });
            return;
        }
        bool full;
        {
            std::lock_guard lock(connectionsMutex_);
            full = connections_.size() >= kMaxConnections;
        }
        if (full) {
            ::close(fd);
            core::log(core::LogLevel::Debug, "the audio relay holds its most connections; a new one is closed");
            continue;
        }
        handleNewNativeSocket(fd);
    }
}

void AVPlayerCacheLayer::handleNewNativeSocket(int fd) {
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    CacheRelaySettings settings;
    settings.cachePath = cachePath_;
    settings.tempPath = tempPath_;
    settings.port = port_;
    settings.token = token_;
    settings.fileLock = fileLock_;
    settings.outputBufferCapacity = outputBufferCapacity_;
    auto connection = std::make_shared<CacheLayerConnection>(fd, *loop_, std::move(settings));
    connection->setDelegate(this);
    {
        std::lock_guard lock(connectionsMutex_);
        connections_.push_back(connection);
    }
    connection->open();
    core::log(core::LogLevel::Debug, "new incoming connection from the media player");
}

int AVPlayerCacheLayer::port() const { return port_; }

std::int64_t AVPlayerCacheLayer::lastAudioNum() const {
    std::lock_guard lock(*fileLock_);
    return lastAudioNum_;
}

void AVPlayerCacheLayer::setLastAudioNum(std::int64_t n) {
    std::lock_guard lock(*fileLock_);
    lastAudioNum_ = n;
}

std::shared_ptr<CacheFileInfo> AVPlayerCacheLayer::lastFileInfo() const {
    std::lock_guard lock(*fileLock_);
    return lastFileInfo_;
}

void AVPlayerCacheLayer::setLastFileInfo(std::shared_ptr<CacheFileInfo> info) {
    std::lock_guard lock(*fileLock_);
    lastFileInfo_ = std::move(info);
}

std::string AVPlayerCacheLayer::loopbackURL(const std::string& trackURL, const std::string& aid,
                                            const std::string& oid, std::int64_t playCounter) const {
    return cacheRelayURL(port(), trackURL, aid, oid, playCounter, token_);
}

std::size_t AVPlayerCacheLayer::connectionCount() const {
    std::lock_guard lock(connectionsMutex_);
    return connections_.size();
}

std::size_t AVPlayerCacheLayer::proxyConnectionCount() const {
    std::lock_guard lock(connectionsMutex_);
    return connectionsProxy_.size();
}

void AVPlayerCacheLayer::setOutputBufferCapacity(std::size_t bytes) { outputBufferCapacity_ = bytes; }

void AVPlayerCacheLayer::layerConnectionDidClose(CacheLayerConnection* connection) {
    std::lock_guard lock(connectionsMutex_);
    connections_.erase(std::remove_if(connections_.begin(), connections_.end(),
                                      [connection](const auto& c) { return c.get() == connection; }),
                       connections_.end());
}

void AVPlayerCacheLayer::layerConnectionProxyDidOpen(CacheLayerConnection* connection) {
    std::lock_guard lock(connectionsMutex_);
    connectionsProxy_.push_back(connection);
}

void AVPlayerCacheLayer::layerConnectionProxyDidClose(CacheLayerConnection* connection) {
    std::lock_guard lock(connectionsMutex_);
    connectionsProxy_.erase(std::remove(connectionsProxy_.begin(), connectionsProxy_.end(), connection),
                            connectionsProxy_.end());
}

std::shared_ptr<CacheFileInfo> AVPlayerCacheLayer::layerConnectionFileInfoForPlay(CacheLayerConnection*,
                                                                                  std::int64_t playCounter,
                                                                                  const std::string& aid,
                                                                                  const std::string& oid,
                                                                                  const std::string& tempFilePath) {
    std::lock_guard lock(*fileLock_);
    std::shared_ptr<CacheFileInfo> old = lastFileInfo_;
    if (playCounter == lastAudioNum_) return old;  // another connection of the same play
    if (playCounter < lastAudioNum_) return nullptr;  // an earlier play: relayed only

    lastAudioNum_ = playCounter;
    auto info = std::make_shared<CacheFileInfo>(aid, oid, tempFilePath);
    lastFileInfo_ = info;
    if (old && !old->cached && !old->discarded) {
        if (!old->sameTrack(*info)) {
            std::error_code ec;
            std::filesystem::remove(old->cachePath, ec);
            old->clearRecords();
            old->discarded = true;
        } else {
            // A replay of an unfinished track: the new play takes over the temp file and what
            // it holds; the earlier play's connections write no more, so the two never clash.
            info->ranges = old->ranges;
            info->totalWrited = old->totalWrited;
            info->totalSize = old->totalSize;
            old->discarded = true;
        }
    }
    return info;
}
