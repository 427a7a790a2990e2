#pragma once
// The media player's request to the loopback relay, and the request the relay sends on to the
// track's real host. Pure text handling, so it can be tested and fuzzed apart from sockets.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

struct CacheRelayRequest {
    std::string method;
    std::string target;    // "/?url=..."
    std::string version;   // "HTTP/1.1"
    std::string headers;   // every header line after the request line, each ending in CR LF
    std::string trackURL;  // the real URL, "http://host[:port]/path"
    std::string aid;       // plain decimal integers, as they came
    std::string oid;
    std::int64_t playCounter = 0;

    // Parses a complete request header (through its blank line). nullopt when it is not the
    // expected form: no "HTTP/" version, no "/?url=" target, not exactly five "&" fields,
    // ids or counter that are not decimal integers, or a token that does not match.
    static std::optional<CacheRelayRequest> parse(std::string_view header, std::string_view token);

    // The request for the real host: the real path in the request line, the real host in the
    // Host header (and in place of relayHost anywhere else), every other header unchanged.
    std::string upstreamRequest(std::string_view relayHost, std::string_view realHost,
                                std::string_view path) const;
};

// "http://host[:port]/path" split once: the host text up to the first "/" after the scheme.
struct CacheRelayTarget {
    std::string host;      // as written, with ":port" when given (for the Host header)
    std::string hostName;  // without the port
    std::uint16_t port = 80;
    std::string path;      // from the first "/" on; "/" when the URL has no path

    static std::optional<CacheRelayTarget> parse(std::string_view url);
};

// True for an optionally negative decimal integer of at most 18 digits.
bool isPlainDecimal(std::string_view s);

// The loopback URL the player engine hands to the media player.
std::string cacheRelayURL(int port, std::string_view trackURL, std::string_view aid, std::string_view oid,
                          std::int64_t playCounter, std::string_view token);
