#include "audio/CacheLayerConnection.h"

#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

#include "audio/AudioCacheNotifications.h"
#include "audio/CacheRelayResponseHead.h"
#include "platform/core/Log.h"

namespace {

// Finished tracks are kept out of the device backup, where the file system allows it.
constexpr const char* kBackupExclusionAttribute = "user.exclude-from-backup";

bool wouldBlock() { return errno == EAGAIN || errno == EWOULDBLOCK || errno == EINTR; }

// Sends buffer from head on, moving head past what the socket took; false when the peer is gone.
bool sendPending(int fd, const std::string& buffer, std::size_t& head) {
    while (head < buffer.size()) {
        ssize_t n = ::send(fd, buffer.data() + head, buffer.size() - head, MSG_NOSIGNAL);
        if (n < 0 && wouldBlock()) return true;
        if (n <= 0) return false;
        head += static_cast<std::size_t>(n);
    }
    return true;
}

void writeAll(int fd, const char* data, std::size_t length, off_t offset) {
    while (length > 0) {
        ssize_t n = ::pwrite(fd, data, length, offset);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            core::logError("write error " + std::to_string(errno));
            return;
        }
        data += n;
        length -= static_cast<std::size_t>(n);
        offset += n;
    }
}

// Moves a finished temp file into the cache folder (copying across file systems).
std::error_code moveFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    std::filesystem::rename(from, to, ec);
    if (ec == std::errc::cross_device_link) {
        ec.clear();
        std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing, ec);
        if (!ec) std::filesystem::remove(from, ec);
    }
    return ec;
}

}  // namespace

CacheLayerConnection::CacheLayerConnection(int fd, core::RunLoop& loop, CacheRelaySettings settings)
    : loop_(loop), settings_(std::move(settings)), fd_(fd) {}

CacheLayerConnection::~CacheLayerConnection() {
    close(true);
    closeProxy(true);
    if (fd_ >= 0) ::close(fd_);  // never opened
}

void CacheLayerConnection::open() {
    if (isOpen_ || fd_ < 0) return;
    inputBuffer_.reserve(settings_.inputBufferCapacity);
    std::weak_ptr<CacheLayerConnection> weak = self<CacheLayerConnection>();
    sourceEvents_ = POLLIN;
    source_ = loop_.addFdSource(fd_, sourceEvents_, [weak](short revents) {
        if (auto strong = weak.lock()) strong->handlePlayerEvents(revents);
    });
    isOpen_ = true;
}

bool CacheLayerConnection::proxyReadPaused() const {
    return pendingOutput() >= std::min(kReadPauseBytes, settings_.outputBufferCapacity / 2);
}

void CacheLayerConnection::updatePlayerInterest() {
    if (!isOpen_) return;
    short events = pendingOutput() > 0 ? POLLIN | POLLOUT : POLLIN;
    if (events == sourceEvents_) return;
    sourceEvents_ = events;
    loop_.setFdEvents(source_, events);
}

void CacheLayerConnection::updateProxyInterest() {
    if (!proxyIsOpen_) return;
    short events = static_cast<short>((proxyReadPaused() ? 0 : POLLIN) |
                                      (proxyConnecting_ || !proxyOutputQueue_.empty() ? POLLOUT : 0));
    if (events == proxySourceEvents_) return;
    proxySourceEvents_ = events;
    loop_.setFdEvents(proxySource_, events);
}

void CacheLayerConnection::handlePlayerEvents(short revents) {
    if (revents & (POLLERR | POLLNVAL)) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(fd_, SOL_SOCKET, SO_ERROR, &err, &len);
        streamError(std::strerror(err ? err : EIO));
        return;
    }
    if (revents & (POLLIN | POLLHUP)) processInput();
    if (isOpen_ && (revents & POLLOUT)) processOutput();
}

void CacheLayerConnection::handleProxyEvents(short revents) {
    if (proxyConnecting_ && (revents & (POLLOUT | POLLERR | POLLHUP))) {
        int err = 0;
        socklen_t len = sizeof err;
        getsockopt(proxyFd_, SOL_SOCKET, SO_ERROR, &err, &len);
        if (err) {
            streamError(std::strerror(err));
            return;
        }
        proxyConnecting_ = false;
        updateProxyInterest();
    }
    if (revents & (POLLERR | POLLNVAL)) {
        streamError("upstream connection failed");
        return;
    }
    if (revents & (POLLIN | POLLHUP)) processInputProxy();
    if (proxyIsOpen_ && !proxyConnecting_ && (revents & POLLOUT)) processOutputProxy();
}

// The error event of any of the four streams.
void CacheLayerConnection::streamError(const std::string& what) {
    closeProxy(false);
    close(false);
    giveUpFile(currentAID_, currentOID_);
    core::logWarning("error occured " + what);
}

void CacheLayerConnection::giveUpFile(const std::string& aid, const std::string& oid) {
    if (fileInfo_) {
        std::lock_guard lock(*settings_.fileLock);
        if (fileInfo_->cached) return;
        if (!fileInfo_->discarded) {
            std::error_code ec;
            std::filesystem::remove(fileInfo_->cachePath, ec);
            fileInfo_->clearRecords();
            fileInfo_->discarded = true;
        }
    }
    if (!aid.empty()) postAudioCacheError(aid, oid);
}

void CacheLayerConnection::close(bool silent) {
    if (!isOpen_) return;
    loop_.removeFdSource(source_);
    ::close(fd_);
    fd_ = -1;
    isOpen_ = false;
    {
        std::lock_guard lock(*settings_.fileLock);
        finishResponseLocked(true);
    }
    if (!silent) {
        // The delegate may drop its reference: whoever called us holds one.
        if (delegate_) delegate_->layerConnectionDidClose(this);
        closeProxy(false);
    }
}

void CacheLayerConnection::closeProxy(bool silent) {
    if (!proxyIsOpen_) return;
    loop_.removeFdSource(proxySource_);
    ::close(proxyFd_);
    proxyFd_ = -1;
    proxyIsOpen_ = false;
    proxyConnecting_ = false;
    proxyOutputQueue_.clear();
    proxyOutputHead_ = 0;
    if (!silent && delegate_) delegate_->layerConnectionProxyDidClose(this);
}

bool CacheLayerConnection::openProxyToHost(const CacheRelayTarget& target) {
    if (proxyIsOpen_ || !isOpen_) return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    std::string port = std::to_string(target.port);
    if (int rc = getaddrinfo(target.hostName.c_str(), port.c_str(), &hints, &found); rc != 0) {
        streamError(std::string("cannot resolve host: ") + gai_strerror(rc));
        return false;
    }
    int fd = -1;
    int err = 0;
    for (addrinfo* ai = found; ai; ai = ai->ai_next) {
        fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, ai->ai_protocol);
        if (fd < 0) {
            err = errno;
            continue;
        }
        if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0 || errno == EINPROGRESS) break;
        err = errno;
        ::close(fd);
        fd = -1;
    }
    freeaddrinfo(found);
    if (fd < 0) {
        streamError(std::strerror(err ? err : ECONNREFUSED));
        return false;
    }
    int one = 1;
    setsockopt(fd, IPPROTO_TCP, TCP_NODELAY, &one, sizeof one);
    proxyFd_ = fd;
    proxyOutputQueue_.clear();
    proxyOutputHead_ = 0;
    proxyConnecting_ = true;
    proxyIsOpen_ = true;
    std::weak_ptr<CacheLayerConnection> weak = self<CacheLayerConnection>();
    proxySourceEvents_ = POLLIN | POLLOUT;
    proxySource_ = loop_.addFdSource(proxyFd_, proxySourceEvents_, [weak](short revents) {
        if (auto strong = weak.lock()) strong->handleProxyEvents(revents);
    });
    if (delegate_) delegate_->layerConnectionProxyDidOpen(this);
    return true;
}

void CacheLayerConnection::sendCommandProxy(std::string data) {
    if (!proxyIsOpen_ || data.empty()) return;
    proxyOutputQueue_.push_back(std::move(data));
    processOutputProxy();
}

void CacheLayerConnection::processOutputProxy() {
    if (!proxyIsOpen_ || proxyConnecting_) return;
    while (!proxyOutputQueue_.empty()) {
        const std::string& block = proxyOutputQueue_.front();
        if (!sendPending(proxyFd_, block, proxyOutputHead_)) {
            closeProxy(false);
            return;
        }
        if (proxyOutputHead_ < block.size()) break;
        proxyOutputQueue_.pop_front();
        proxyOutputHead_ = 0;
    }
    updateProxyInterest();
}

void CacheLayerConnection::processOutput() {
    if (!isOpen_) return;
    if (!sendPending(fd_, outputBuffer_, outputHead_)) {
        close(false);
        return;
    }
    if (outputHead_ == outputBuffer_.size()) {
        outputBuffer_.clear();
        outputHead_ = 0;
    } else if (outputHead_ > (1u << 20) && outputHead_ * 2 > outputBuffer_.size()) {
        outputBuffer_.erase(0, outputHead_);
        outputHead_ = 0;
    }
    updatePlayerInterest();
    updateProxyInterest();  // resumes reading from the host once the player has caught up
}

void CacheLayerConnection::processInput() {
    if (!isOpen_) return;
    if (inputBuffer_.size() >= settings_.inputBufferCapacity) {
        close(false);
        return;
    }
    std::size_t held = inputBuffer_.size();
    inputBuffer_.resize(settings_.inputBufferCapacity);
    ssize_t n = ::recv(fd_, inputBuffer_.data() + held, settings_.inputBufferCapacity - held, 0);
    inputBuffer_.resize(held + (n > 0 ? static_cast<std::size_t>(n) : 0));
    if (n < 0 && wouldBlock()) return;
    if (n <= 0) {
        close(false);
        return;
    }
    // A request is handled once its whole header is in.
    std::size_t end = inputBuffer_.find("\r\n\r\n");
    if (end == std::string::npos) {
        if (inputBuffer_.size() >= settings_.inputBufferCapacity) close(false);
        return;
    }
    std::string header = inputBuffer_.substr(0, end + 4);
    inputBuffer_.clear();
    handleRequest(header);
}

void CacheLayerConnection::handleRequest(std::string_view header) {
    closeProxy(false);
    {
        std::lock_guard lock(*settings_.fileLock);
        finishResponseLocked(false);
    }
    core::log(core::LogLevel::Debug, "recieved packet from the media player");

    auto request = CacheRelayRequest::parse(header, settings_.token);
    std::optional<CacheRelayTarget> target;
    if (request) target = CacheRelayTarget::parse(request->trackURL);
    if (!request || !target) {
        core::logWarning("relay refused a request that is not its own form");
        close(false);
        return;
    }
    currentAID_ = request->aid;
    currentOID_ = request->oid;
    std::string name = currentOID_ + "_" + currentAID_ + ".mp3";
    cacheFilePath_ = (std::filesystem::path(settings_.tempPath) / name).string();
    destinationPath_ = (std::filesystem::path(settings_.cachePath) / name).string();
    fileInfo_ = delegate_ ? delegate_->layerConnectionFileInfoForPlay(this, request->playCounter, currentAID_,
                                                                       currentOID_, cacheFilePath_)
                          : nullptr;

    std::string upstream =
        request->upstreamRequest("127.0.0.1:" + std::to_string(settings_.port), target->host, target->path);
    if (!openProxyToHost(*target)) return;
    sendCommandProxy(std::move(upstream));
}

void CacheLayerConnection::processInputProxy() {
    // Read in upstream-sized pieces, but drain what is there before going back to poll.
    for (int round = 0; round < 32 && proxyIsOpen_ && isOpen_ && !proxyReadPaused(); ++round) {
        char buffer[kUpstreamReadSize];
        ssize_t n = ::recv(proxyFd_, buffer, sizeof buffer, 0);
        if (n < 0 && wouldBlock()) break;
        if (n == 0) {
            closeProxy(false);  // the host is done; the player's connection stays
            break;
        }
        if (n < 0) {
            core::logWarning(std::string("2read error ") + std::strerror(errno));
            closeProxy(false);
            close(false);
            giveUpFile(currentAID_, currentOID_);
            return;
        }
        sendCommand(std::string_view(buffer, static_cast<std::size_t>(n)));
    }
    processOutput();
}

void CacheLayerConnection::sendCommand(std::string_view chunk) {
    if (!isOpen_ || chunk.empty()) return;
    if (outputBuffer_.size() - outputHead_ + chunk.size() > settings_.outputBufferCapacity) {
        core::logWarning("too small buffer");
        closeProxy(false);
        close(false);
        if (fileInfo_) {
            giveUpFile(fileInfo_->aid, fileInfo_->oid);
        } else {
            giveUpFile(currentAID_, currentOID_);
        }
        return;
    }

    // Straight to the player when it keeps up, before the temp file is touched, so caching
    // never delays the player; only what it cannot take yet is buffered.
    std::string_view unsent = chunk;
    bool playerGone = false;
    if (pendingOutput() == 0 && isOpen_) {
        ssize_t n = ::send(fd_, unsent.data(), unsent.size(), MSG_NOSIGNAL | MSG_DONTWAIT);
        if (n > 0) unsent.remove_prefix(static_cast<std::size_t>(n));
        playerGone = n < 0 && !wouldBlock();
    }

    auto head = CacheRelayResponseHead::parse(chunk);
    std::size_t headerLength = 0;
    if (head.kind == CacheRelayResponseHead::Kind::HeaderWithoutEnd) {
        core::logWarning("there is no http end");
        std::lock_guard lock(*settings_.fileLock);
        finishResponseLocked(false);
    } else if (head.kind == CacheRelayResponseHead::Kind::Header) {
        core::log(core::LogLevel::Debug, "recieved packet from proxy");
        headerLength = head.headerLength;
        std::lock_guard lock(*settings_.fileLock);
        finishResponseLocked(false);
        if (head.cacheable) {
            currentTotal_ = head.length;
            writingRange_ = {static_cast<std::uint64_t>(head.start), static_cast<std::uint64_t>(head.length)};
            if (usableFileInfo()) {
                fileInfo_->totalSize = head.totalSize;
                openCacheFileLocked(head.start);
            }
        }
    }

    if (cacheFile_ >= 0 && chunk.size() > headerLength) {
        std::string_view body = chunk.substr(headerLength);
        std::size_t length = static_cast<std::size_t>(
            std::min<std::int64_t>(static_cast<std::int64_t>(body.size()), currentTotal_ - currentWrited_));
        if (length > 0) {
            bool progress = false;
            {
                std::lock_guard lock(*settings_.fileLock);
                off_t offset = static_cast<off_t>(writingRange_.location) + static_cast<off_t>(currentWrited_);
                currentWrited_ += static_cast<std::int64_t>(length);
                if (usableFileInfo()) {
                    fileInfo_->totalWrited += static_cast<std::int64_t>(length);
                    writeAll(cacheFile_, body.data(), length, offset);
                    progress = true;
                }
                if (currentWrited_ == currentTotal_) {
                    ::close(cacheFile_);
                    cacheFile_ = -1;
                    recordRangeLocked(writingRange_, false);
                    // The file just became complete: its end is reported, and a progress
                    // report after it would take the place of the "cached" state.
                    if (fileInfo_ && fileInfo_->cached) progress = false;
                }
            }
            if (progress && !progressPending_->exchange(true))
                postAudioCacheProgress(currentAID_, currentOID_, fileInfo_, settings_.fileLock, progressPending_);
        }
    }

    if (playerGone) {
        close(false);
        return;
    }
    outputBuffer_.append(unsent);
    processOutput();
}

void CacheLayerConnection::openCacheFileLocked(std::int64_t start) {
    if (currentTotal_ <= 0 || fileInfo_->totalSize == 0) return;
    if (cacheFile_ >= 0) {
        core::logWarning("already opened!");
        ::close(cacheFile_);
        cacheFile_ = -1;
    }
    const std::string& path = fileInfo_->cachePath;
    // An existing file is opened without emptying it, so the record and the file stay in step
    // whatever offset this response starts at.
    cacheFile_ = ::open(path.c_str(), O_RDWR | O_CLOEXEC);
    if (cacheFile_ < 0) {
        if (start > 0) core::logInfo("file doen't exist " + path);
        fileInfo_->clearRecords();
        cacheFile_ = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    }
    if (cacheFile_ < 0) core::logError("error " + path);
}

void CacheLayerConnection::finishResponseLocked(bool fromClose) {
    if (cacheFile_ >= 0) {
        ::close(cacheFile_);
        cacheFile_ = -1;
        if (currentWrited_ != currentTotal_) {
            writingRange_.length = static_cast<std::uint64_t>(currentWrited_);
            recordRangeLocked(writingRange_, fromClose);
        }
    }
    currentWrited_ = 0;
    currentTotal_ = 0;
    writingRange_ = {};
}

void CacheLayerConnection::recordRangeLocked(CacheByteRange range, bool fromClose) {
    if (!usableFileInfo() || range.length == 0) return;
    CacheFileInfo& info = *fileInfo_;
    // Bytes written twice count once.
    for (const auto& r : info.ranges) {
        std::uint64_t lo = std::max(r.location, range.location);
        std::uint64_t hi = std::min(r.end(), range.end());
        if (hi > lo) info.totalWrited -= static_cast<std::int64_t>(hi - lo);
    }
    info.ranges.push_back(range);
    info.ranges = unionRanges(std::move(info.ranges));
    // Complete only when the recorded ranges leave no byte out.
    if (!info.coversTrack()) return;

    core::logInfo(std::string(fromClose ? "cached from close! " : "cached! ") + info.cachePath);
    std::error_code ec;
    if (std::filesystem::file_size(info.cachePath, ec) > static_cast<std::uintmax_t>(info.totalSize) && !ec)
        std::filesystem::resize_file(info.cachePath, static_cast<std::uintmax_t>(info.totalSize), ec);
    ec = moveFile(info.cachePath, destinationPath_);
    if (ec) {
        core::logError("cannot move the finished track: " + ec.message());
        std::filesystem::remove(info.cachePath, ec);
        info.clearRecords();
        info.discarded = true;
        postAudioCacheError(info.aid, info.oid);
        return;
    }
    info.cached = true;
    const char one = 1;
    setxattr(destinationPath_.c_str(), kBackupExclusionAttribute, &one, 1, 0);  // unsupported: no harm
    postAudioCacheEnd(info.aid, info.oid);
}
