#pragma once
// What the relay reads from the first chunk of an upstream response: where the header ends and
// which bytes of the track, if any, the body carries.
#include <cstddef>
#include <cstdint>
#include <string_view>

struct CacheRelayResponseHead {
    enum class Kind {
        Body,              // the chunk does not start a response
        Header,            // a whole header; headerLength counts its blank line
        HeaderWithoutEnd,  // starts like a response but the blank line is not in this chunk
    };
    Kind kind = Kind::Body;
    std::size_t headerLength = 0;
    // A cacheable body: a successful "audio/mpeg" response with a byte range or a length.
    bool cacheable = false;
    std::int64_t start = 0;      // offset in the track of the first body byte
    std::int64_t length = 0;     // body bytes that belong to the track
    std::int64_t totalSize = 0;  // the whole track

    static CacheRelayResponseHead parse(std::string_view chunk);
};
