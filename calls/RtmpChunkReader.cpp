#include "calls/RtmpChunkReader.h"

#include <algorithm>

namespace {

std::uint32_t be24(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 16) | (std::uint32_t{p[1]} << 8) | p[2]; }
std::uint32_t be32(const std::uint8_t* p) { return (std::uint32_t{p[0]} << 24) | be24(p + 1); }
std::uint32_t le32(const std::uint8_t* p) {
    return std::uint32_t{p[0]} | (std::uint32_t{p[1]} << 8) | (std::uint32_t{p[2]} << 16) | (std::uint32_t{p[3]} << 24);
}

constexpr std::uint32_t kExtendedMark = 0xFFFFFF;
constexpr std::size_t kMessageHeaderSize[4] = {11, 7, 3, 0};

}  // namespace

void RtmpChunkReader::push(const std::uint8_t* data, std::size_t size) {
    if (at_ > 0 && at_ >= input_.size() / 2) {
        input_.erase(input_.begin(), input_.begin() + static_cast<std::ptrdiff_t>(at_));
        at_ = 0;
    }
    input_.insert(input_.end(), data, data + size);
}

RtmpChunkReader::Result RtmpChunkReader::next(Message& message) {
    while (!broken_) {
        const Result result = readChunk(message);
        if (result == Result::Error) broken_ = true;
        if (result != Result::Message) return result;
        if (control(message) == Result::Error) broken_ = true;
        else return Result::Message;
    }
    return Result::Error;
}

RtmpChunkReader::Result RtmpChunkReader::readChunk(Message& message) {
    for (;;) {
        const std::uint8_t* p = input_.data() + at_;
        const std::size_t have = input_.size() - at_;
        if (have < 1) return Result::NeedMore;
        const unsigned format = p[0] >> 6;
        std::uint32_t id = p[0] & 0x3F;
        std::size_t used = 1;
        if (id == 0 || id == 1) {
            const std::size_t extra = id == 0 ? 1 : 2;
            if (have < 1 + extra) return Result::NeedMore;
            id = id == 0 ? 64 + p[1] : 64 + p[1] + 256 * std::uint32_t{p[2]};
            used += extra;
        }
        if (have < used + kMessageHeaderSize[format]) return Result::NeedMore;
        const std::uint8_t* h = p + used;
        used += kMessageHeaderSize[format];

        auto found = streams_.find(id);
        // A message without its length cannot be read: only a full header may open a chunk stream
        // (one that leaves out the message stream id is taken as stream 0).
        if (format >= 2 && (found == streams_.end() || !found->second.hasHeader)) return Result::Error;
        static const ChunkStream kNew{};
        const ChunkStream& old = found == streams_.end() ? kNew : found->second;

        // Work on copies until the whole chunk is known to be here.
        std::uint32_t field = 0;
        bool extended = old.extended;
        if (format <= 2) {
            field = be24(h);
            extended = field == kExtendedMark;
        }
        if (extended) {
            if (have < used + 4) return Result::NeedMore;
            field = be32(p + used);
            used += 4;
        }
        std::uint32_t length = old.length;
        std::uint8_t type = old.type;
        std::uint32_t streamId = old.streamId;
        if (format <= 1) {
            length = be24(h + 3);
            type = h[6];
        }
        if (format == 0) streamId = le32(h + 7);

        const bool continues = format == 3 && !old.partial.empty();
        const std::size_t received = continues ? old.partial.size() : 0;
        const std::size_t take = std::min<std::size_t>(chunkSize_, length - received);
        if (have < used + take) return Result::NeedMore;

        // The chunk is whole: commit it.
        ChunkStream& stream = streams_[id];
        if (!continues) {
            // A new header while a message is unfinished starts over; so does a new message.
            dropPartial(stream);
            // A header's field is the message's time (full header) or its distance from the last
            // one; a bare continuation header repeats the last distance.
            if (format <= 2) stream.delta = field;
            stream.timestamp = format == 0 ? field : stream.timestamp + stream.delta;
        }
        stream.hasHeader = true;
        stream.extended = extended;
        stream.length = length;
        stream.type = type;
        stream.streamId = streamId;
        if (pending_ + take > kMaxPending) return Result::Error;
        stream.partial.insert(stream.partial.end(), p + used, p + used + take);
        pending_ += take;
        at_ += used + take;

        if (stream.partial.size() == stream.length) {
            message.chunkStream = id;
            message.type = stream.type;
            message.streamId = stream.streamId;
            message.timestamp = stream.timestamp;
            message.body = std::move(stream.partial);
            stream.partial = {};
            pending_ -= message.body.size();
            return Result::Message;
        }
    }
}

void RtmpChunkReader::dropPartial(ChunkStream& stream) {
    pending_ -= stream.partial.size();
    stream.partial = {};
}

RtmpChunkReader::Result RtmpChunkReader::control(const Message& message) {
    if (message.type == kSetChunkSize) {
        if (message.body.size() < 4) return Result::Error;
        const std::uint32_t size = be32(message.body.data()) & 0x7FFFFFFF;
        if (size == 0) return Result::Error;
        chunkSize_ = size;
    } else if (message.type == kAbort) {
        if (message.body.size() < 4) return Result::Error;
        if (auto found = streams_.find(be32(message.body.data())); found != streams_.end()) dropPartial(found->second);
    }
    return Result::Message;
}
