#include "platform/net/Stream.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace net {

std::optional<Error> writeAll(OutputStream& stream, const std::uint8_t* data, std::size_t length) {
    while (length > 0) {
        long n = stream.write(data, length);
        if (n <= 0) {
            if (auto err = stream.streamError()) return err;
            return Error(kURLErrorDomain, urlerr::CannotWriteToFile, "The output stream did not take the data.");
        }
        data += n;
        length -= static_cast<std::size_t>(n);
    }
    return std::nullopt;
}

void MemoryOutputStream::open() {
    if (status_ == StreamStatus::NotOpen) status_ = StreamStatus::Open;
}

void MemoryOutputStream::reserve(std::size_t n) {
    if (n <= data_.capacity()) return;
    data_.reserve(n);
    // A large body is written into fresh memory: ask for huge pages, so that filling it costs a
    // page fault per 2 MiB instead of one per 4 KiB (the difference is most of a large
    // download's time). Only whole huge pages inside the untouched buffer are advised.
    constexpr std::uintptr_t kHuge = 2u << 20;
    if (data_.capacity() < 2 * kHuge) return;
    auto begin = reinterpret_cast<std::uintptr_t>(data_.data());
    std::uintptr_t first = (begin + data_.size() + kHuge - 1) & ~(kHuge - 1);
    std::uintptr_t last = (begin + data_.capacity()) & ~(kHuge - 1);
    if (last > first) ::madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void MemoryOutputStream::close() { status_ = StreamStatus::Closed; }

long MemoryOutputStream::write(const std::uint8_t* data, std::size_t length) {
    if (status_ == StreamStatus::Closed) return -1;
    data_.append(reinterpret_cast<const char*>(data), length);
    return static_cast<long>(length);
}

FileOutputStream::FileOutputStream(std::string path, bool append) : path_(std::move(path)), append_(append) {}

FileOutputStream::~FileOutputStream() {
    if (fd_ >= 0) ::close(fd_);
}

void FileOutputStream::fail(int err) {
    status_ = StreamStatus::Error;
    error_ = Error(kPOSIXErrorDomain, err, std::strerror(err));
}

void FileOutputStream::open() {
    if (status_ != StreamStatus::NotOpen) return;
    int flags = O_WRONLY | O_CREAT | O_CLOEXEC | (append_ ? O_APPEND : O_TRUNC);
    fd_ = ::open(path_.c_str(), flags, 0600);
    if (fd_ < 0) return fail(errno);
    status_ = StreamStatus::Open;
    if (hasPendingOffset_) setFileCurrentOffset(pendingOffset_);
}

void FileOutputStream::close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
    if (status_ != StreamStatus::Error) status_ = StreamStatus::Closed;
}

long FileOutputStream::write(const std::uint8_t* data, std::size_t length) {
    if (fd_ < 0) return -1;
    for (;;) {
        ssize_t n = ::write(fd_, data, length);
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        fail(errno);
        return -1;
    }
}

std::optional<std::uint64_t> FileOutputStream::fileCurrentOffset() const {
    if (fd_ < 0) return hasPendingOffset_ ? pendingOffset_ : 0;
    off_t pos = ::lseek(fd_, 0, SEEK_CUR);
    return pos < 0 ? 0 : static_cast<std::uint64_t>(pos);
}

bool FileOutputStream::setFileCurrentOffset(std::uint64_t offset) {
    if (fd_ < 0) {
        pendingOffset_ = offset;
        hasPendingOffset_ = true;
        return true;
    }
    hasPendingOffset_ = false;
    // What lies past the new offset belongs to the body being replaced: drop it, so a shorter
    // new body never ends in stale bytes.
    if (::ftruncate(fd_, static_cast<off_t>(offset)) != 0) return false;
    return ::lseek(fd_, static_cast<off_t>(offset), SEEK_SET) >= 0;
}

}  // namespace net
