#pragma once
// The loopback caching relay: a listening socket on 127.0.0.1 served by its own thread and run
// loop, the live connections from the media player, the cache and temp folders and the play
// counter that tells one play of a track from the next.
#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "audio/CacheFileInfo.h"
#include "audio/CacheLayerConnection.h"
#include "platform/core/Object.h"
#include "platform/core/RunLoop.h"

class AVPlayerCacheLayer : public core::Object, public CacheLayerConnectionDelegate {
public:
    static constexpr int kFirstPort = 12300;
    static constexpr int kPortCount = 1000;
    // Connections held at once: a player opens one or two per track. Beyond it a new
    // connection is closed at once, so idle ones from another local process cannot use up the
    // process's descriptors.
    static constexpr std::size_t kMaxConnections = 32;
    // When accepting fails for want of descriptors, the socket is left alone this long rather
    // than being asked again at once.
    static constexpr double kAcceptPause = 0.5;

    // Makes folder/"AVCache" and folder/"AVTemp", emptying the temp folder.
    explicit AVPlayerCacheLayer(const std::filesystem::path& folder);
    ~AVPlayerCacheLayer() override;

    // The process's relay, made on first use in the caches folder's "Private Documents".
    static std::shared_ptr<AVPlayerCacheLayer> Instance();
    // The process's relay when it has been made, else null (for shutdown, which must not make it).
    static std::shared_ptr<AVPlayerCacheLayer> existingInstance();

    // Listens on 127.0.0.1 on a random port of 12300...13299 and starts the relay thread.
    // Returns the port, or -1 when the socket cannot be made or bound.
    int startProxyLayer();
    // Closes every connection on the relay thread, then the socket and the thread.
    void stopProxyLayer();
    // Drops every connection (each closes silently). Relay thread only.
    void performClear();
    void clearConnections() {}
    void cancelConnectionsForAidOid(const std::string& aid, const std::string& oid);

    int port() const;
    const std::string& cachePath() const { return cachePath_; }
    const std::string& tempPath() const { return tempPath_; }
    std::int64_t lastAudioNum() const;
    void setLastAudioNum(std::int64_t n);
    std::shared_ptr<CacheFileInfo> lastFileInfo() const;
    void setLastFileInfo(std::shared_ptr<CacheFileInfo> info);

    // The per-launch secret every loopback URL carries.
    const std::string& token() const { return token_; }
    // "http://127.0.0.1:<port>/?url=<track URL>&<aid>&<oid>&<counter>&<token>"
    std::string loopbackURL(const std::string& trackURL, const std::string& aid, const std::string& oid,
                            std::int64_t playCounter) const;

    // Guards every CacheFileInfo, lastAudioNum and lastFileInfo.
    const std::shared_ptr<std::mutex>& fileLock() const { return fileLock_; }

    std::size_t connectionCount() const;
    std::size_t proxyConnectionCount() const;
    // Bytes a connection may hold for a slow player before it gives up (default 8 MiB).
    void setOutputBufferCapacity(std::size_t bytes);

    // CacheLayerConnectionDelegate
    void layerConnectionDidClose(CacheLayerConnection* connection) override;
    void layerConnectionProxyDidOpen(CacheLayerConnection* connection) override;
    void layerConnectionProxyDidClose(CacheLayerConnection* connection) override;
    std::shared_ptr<CacheFileInfo> layerConnectionFileInfoForPlay(CacheLayerConnection* connection,
                                                                  std::int64_t playCounter, const std::string& aid,
                                                                  const std::string& oid,
                                                                  const std::string& tempFilePath) override;

private:
    void acceptConnections();
    void handleNewNativeSocket(int fd);

    std::string cachePath_;
    std::string tempPath_;
    std::string token_;
    std::shared_ptr<std::mutex> fileLock_;

    // Guarded by fileLock_.
    std::int64_t lastAudioNum_ = -1;
    std::shared_ptr<CacheFileInfo> lastFileInfo_;

    mutable std::mutex connectionsMutex_;
    std::vector<std::shared_ptr<CacheLayerConnection>> connections_;
    std::vector<CacheLayerConnection*> connectionsProxy_;

    // Start and stop come from the owner's thread; the relay thread reads these only while
    // it runs, between the two.
    mutable std::mutex stateMutex_;
    int listenSocket_ = -1;
    std::atomic<int> port_{-1};
    std::atomic<std::size_t> outputBufferCapacity_{8 * 1024 * 1024};
    std::unique_ptr<core::RunLoop> loop_;
    core::RunLoop::SourceId listenSource_{};  // relay thread only
    std::thread workingThread_;
};
