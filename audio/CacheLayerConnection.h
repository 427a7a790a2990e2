#pragma once
// One connection from the media player to the relay: the player's socket, at most one upstream
// socket to the track's real host, and the state of the response being written to the temp
// file. Lives and works only on the relay thread.
#include <atomic>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>

#include "audio/CacheFileInfo.h"
#include "audio/CacheRelayRequest.h"
#include "platform/core/Object.h"
#include "platform/core/RunLoop.h"

class CacheLayerConnection;

// The server's side of a connection. Called on the relay thread.
class CacheLayerConnectionDelegate {
public:
    virtual ~CacheLayerConnectionDelegate() = default;
    virtual void layerConnectionDidClose(CacheLayerConnection* connection) = 0;
    virtual void layerConnectionProxyDidOpen(CacheLayerConnection* connection) = 0;
    virtual void layerConnectionProxyDidClose(CacheLayerConnection* connection) = 0;
    // The record a request of this play writes to, or nullptr when it is relayed only.
    virtual std::shared_ptr<CacheFileInfo> layerConnectionFileInfoForPlay(CacheLayerConnection* connection,
                                                                          std::int64_t playCounter,
                                                                          const std::string& aid,
                                                                          const std::string& oid,
                                                                          const std::string& tempFilePath) = 0;
};

// What every connection of one server shares.
struct CacheRelaySettings {
    std::string cachePath;  // finished tracks
    std::string tempPath;   // tracks being filled
    int port = -1;          // the relay's own port, named in the player's Host header
    std::string token;      // the per-launch secret every request must carry
    std::shared_ptr<std::mutex> fileLock;
    std::size_t inputBufferCapacity = 16384;
    std::size_t outputBufferCapacity = 8 * 1024 * 1024;
};

class CacheLayerConnection : public core::Object {
public:
    // Large reads keep the relay close to a direct download in speed.
    static constexpr std::size_t kUpstreamReadSize = 64 * 1024;
    // Reading from the host pauses while this much waits for the player (or half the output
    // capacity when that is smaller), so a host faster than the player never overflows it.
    static constexpr std::size_t kReadPauseBytes = 1u << 20;

    // Takes ownership of the accepted, non-blocking socket fd.
    CacheLayerConnection(int fd, core::RunLoop& loop, CacheRelaySettings settings);
    ~CacheLayerConnection() override;  // closes silently, both sides

    void setDelegate(CacheLayerConnectionDelegate* delegate) { delegate_ = delegate; }

    void open();
    void close(bool silent);
    void closeProxy(bool silent);
    bool openProxyToHost(const CacheRelayTarget& target);
    void sendCommandProxy(std::string data);

    bool isOpen() const { return isOpen_; }
    bool proxyIsOpen() const { return proxyIsOpen_; }
    const std::string& currentAID() const { return currentAID_; }
    const std::string& currentOID() const { return currentOID_; }
    const std::shared_ptr<CacheFileInfo>& fileInfo() const { return fileInfo_; }

private:
    void handlePlayerEvents(short revents);
    void handleProxyEvents(short revents);
    void processInput();
    void processOutput();
    void processInputProxy();
    void processOutputProxy();
    void sendCommand(std::string_view chunk);
    void handleRequest(std::string_view header);
    void streamError(const std::string& what);
    // Gives the temp file up after a failure and tells the player engine.
    void giveUpFile(const std::string& aid, const std::string& oid);

    // Response bookkeeping (call with the file lock held).
    void openCacheFileLocked(std::int64_t start);
    void finishResponseLocked(bool fromClose);
    void recordRangeLocked(CacheByteRange range, bool fromClose);
    bool usableFileInfo() const { return fileInfo_ && !fileInfo_->cached && !fileInfo_->discarded; }

    void updatePlayerInterest();
    void updateProxyInterest();
    std::size_t pendingOutput() const { return outputBuffer_.size() - outputHead_; }
    bool proxyReadPaused() const;

    core::RunLoop& loop_;
    CacheRelaySettings settings_;
    CacheLayerConnectionDelegate* delegate_ = nullptr;

    int fd_ = -1;
    core::RunLoop::SourceId source_ = 0;
    short sourceEvents_ = 0;
    bool isOpen_ = false;
    std::string inputBuffer_;
    std::string outputBuffer_;
    std::size_t outputHead_ = 0;  // bytes at the front of outputBuffer_ already sent

    int cacheFile_ = -1;  // the temp file, written with pwrite so every write is in the file at once
    std::int64_t currentWrited_ = 0;
    std::int64_t currentTotal_ = 0;
    CacheByteRange writingRange_;
    std::shared_ptr<CacheFileInfo> fileInfo_;
    std::string cacheFilePath_;
    std::string destinationPath_;
    std::string currentAID_;
    std::string currentOID_;

    int proxyFd_ = -1;
    core::RunLoop::SourceId proxySource_ = 0;
    short proxySourceEvents_ = 0;
    bool proxyIsOpen_ = false;
    bool proxyConnecting_ = false;
    std::deque<std::string> proxyOutputQueue_;
    // Set while a progress notification is on its way to the main queue: one in flight is
    // enough, as it reads the progress when it is delivered.
    std::shared_ptr<std::atomic<bool>> progressPending_ = std::make_shared<std::atomic<bool>>(false);
    std::size_t proxyOutputHead_ = 0;  // bytes of the first queued block already sent
};
