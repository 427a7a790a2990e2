// libFuzzer entry: bytes as what reaches the audio relay: a player's request head (and the
// track URL inside it, and the request made of it for the real host), and a host's response
// head. The first byte picks which, so one corpus holds both.
#include <cstdint>
#include <string_view>

#include "audio/CacheRelayRequest.h"
#include "audio/CacheRelayResponseHead.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const std::string_view input(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] & 1) {
        auto head = CacheRelayResponseHead::parse(input);
        if (head.headerLength > input.size()) __builtin_trap();
        return 0;
    }
    auto request = CacheRelayRequest::parse(input, "0123456789abcdef0123456789abcdef");
    if (!request) return 0;
    if (auto target = CacheRelayTarget::parse(request->trackURL))
        (void)request->upstreamRequest("127.0.0.1:40000", target->host, target->path);
    return 0;
}
