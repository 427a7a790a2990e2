#pragma once
// Reassembles the messages a call server sends from the chunks they travel in: the basic and
// message headers of each chunk, extended timestamps (continuation chunks included), the
// server's chunk size and aborted messages. Bytes go in as they arrive; whole messages come out.
//
// Every length and id is checked against what has arrived, and a message grows only as its
// bytes arrive, so a hostile stream cannot make the reader read past its input or hold more
// than kMaxPending bytes of unfinished messages.
//
// Threads: one reader, one thread (the call's receive thread).
#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

class RtmpChunkReader {
public:
    static constexpr std::uint32_t kDefaultChunkSize = 128;
    static constexpr std::size_t kMaxPending = 32u << 20;
    static constexpr std::uint8_t kSetChunkSize = 1;
    static constexpr std::uint8_t kAbort = 2;

    struct Message {
        std::uint32_t chunkStream = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        std::uint32_t timestamp = 0;
        std::vector<std::uint8_t> body;
    };

    enum class Result { Message, NeedMore, Error };

    void push(const std::uint8_t* data, std::size_t size);
    // The next whole message, NeedMore until its last chunk has arrived, or Error once the
    // stream broke the protocol (it stays broken).
    Result next(Message& message);

    std::uint32_t chunkSize() const { return chunkSize_; }

private:
    struct ChunkStream {
        bool hasHeader = false;
        bool extended = false;  // its last header carried an extended timestamp
        std::uint32_t timestamp = 0;
        std::uint32_t delta = 0;
        std::uint32_t length = 0;
        std::uint8_t type = 0;
        std::uint32_t streamId = 0;
        std::vector<std::uint8_t> partial;
    };

    // One chunk from the input, if all of it is there: NeedMore leaves the input as it was.
    Result readChunk(Message& message);
    void dropPartial(ChunkStream& stream);
    Result control(const Message& message);

    std::vector<std::uint8_t> input_;
    std::size_t at_ = 0;
    std::uint32_t chunkSize_ = kDefaultChunkSize;
    std::size_t pending_ = 0;
    bool broken_ = false;
    std::unordered_map<std::uint32_t, ChunkStream> streams_;
};
