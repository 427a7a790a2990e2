#pragma once
// Byte streams: an input stream the connection pulls a request body from, and output streams
// an answer body is written to (in memory or to a file).
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "platform/net/Error.h"

namespace net {

enum class StreamStatus { NotOpen = 0, Opening = 1, Open = 2, Reading = 3, Writing = 4, AtEnd = 5, Closed = 6, Error = 7 };

class InputStream {
public:
    virtual ~InputStream() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    // Bytes read (0 at the end), or a negative count on a failure (see streamError()).
    virtual long read(std::uint8_t* buffer, std::size_t maxLength) = 0;
    virtual bool hasBytesAvailable() const = 0;
    virtual StreamStatus streamStatus() const = 0;
    virtual std::optional<Error> streamError() const { return std::nullopt; }
};

class OutputStream {
public:
    virtual ~OutputStream() = default;
    virtual void open() = 0;
    virtual void close() = 0;
    // Bytes taken (possibly fewer than given), or a negative count on a failure.
    virtual long write(const std::uint8_t* data, std::size_t length) = 0;
    virtual bool hasSpaceAvailable() const = 0;
    virtual StreamStatus streamStatus() const = 0;
    virtual std::optional<Error> streamError() const { return std::nullopt; }

    // Memory streams: what was written; nullptr for other streams.
    virtual const std::string* dataWrittenToMemory() const { return nullptr; }
    // File streams: the current offset; nullopt for other streams.
    virtual std::optional<std::uint64_t> fileCurrentOffset() const { return std::nullopt; }
    virtual bool setFileCurrentOffset(std::uint64_t) { return false; }
};

// Writes every byte or reports why not: a stream that takes only part of a chunk is asked again
// for the rest, and one that takes nothing fails.
std::optional<Error> writeAll(OutputStream& stream, const std::uint8_t* data, std::size_t length);

class MemoryOutputStream final : public OutputStream {
public:
    void open() override;
    void close() override;
    long write(const std::uint8_t* data, std::size_t length) override;
    bool hasSpaceAvailable() const override { return status_ != StreamStatus::Closed; }
    StreamStatus streamStatus() const override { return status_; }
    const std::string* dataWrittenToMemory() const override { return &data_; }
    // Hands the collected bytes over without a copy; the stream is empty afterwards.
    std::string takeData() { return std::move(data_); }
    // A hint of the coming length, so one allocation serves the whole body.
    void reserve(std::size_t n);

private:
    std::string data_;
    StreamStatus status_ = StreamStatus::NotOpen;
};

class FileOutputStream final : public OutputStream {
public:
    FileOutputStream(std::string path, bool append);
    ~FileOutputStream() override;
    void open() override;
    void close() override;
    long write(const std::uint8_t* data, std::size_t length) override;
    bool hasSpaceAvailable() const override { return status_ == StreamStatus::Open; }
    StreamStatus streamStatus() const override { return status_; }
    std::optional<Error> streamError() const override { return error_; }
    std::optional<std::uint64_t> fileCurrentOffset() const override;
    bool setFileCurrentOffset(std::uint64_t offset) override;
    const std::string& path() const { return path_; }

private:
    void fail(int err);
    std::string path_;
    bool append_;
    int fd_ = -1;
    std::uint64_t pendingOffset_ = 0;
    bool hasPendingOffset_ = false;
    StreamStatus status_ = StreamStatus::NotOpen;
    std::optional<Error> error_;
};

}  // namespace net
