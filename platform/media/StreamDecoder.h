#pragma once
// Opens a media URL (http:// or file://, or a plain path) with FFmpeg and decodes its first
// audio stream to 16-bit PCM, frame by frame. Failures come back as errors in the URL domain
// with the codes a media player reports, and a description naming where the media was (scheme,
// host and port, or the file URL), never the query: loopback URLs carry a per-launch secret.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Error.h"
#include "platform/media/WavDecoder.h"

namespace media {

// The code for a media file that opened but holds nothing playable.
inline constexpr std::int64_t kMediaErrorCannotDecode = -11849;

// A picture embedded in the media's tags, as the container holds it.
struct MetadataArtwork {
    std::string keySpace;  // "org.id3" (MP3 tags) or "com.apple.itunes" (MP4 tags)
    std::string data;      // the encoded image
};

// What the stream turned out to be once it opened.
struct StreamInfo {
    double duration = 0;  // seconds; 0 when the container does not say
    int sampleRate = 0;
    int channels = 0;
    std::vector<MetadataArtwork> artwork;
};

class StreamDecoder {
public:
    // cancel is polled during blocking reads; setting it makes open and decode return soon.
    StreamDecoder(std::string url, std::shared_ptr<std::atomic<bool>> cancel, double ioTimeoutSeconds = 20);
    ~StreamDecoder();
    StreamDecoder(const StreamDecoder&) = delete;
    StreamDecoder& operator=(const StreamDecoder&) = delete;

    std::optional<StreamInfo> open(core::Error& error);
    // Decodes the next piece of sound into out (replacing its samples). False at the end of the
    // stream (error untouched) or on a failure (error set).
    bool decodeNext(PcmSound& out, core::Error& error, bool& failed);

    // The location written into error descriptions: "file://<path>" or "scheme://host[:port]".
    static std::string describeLocation(const std::string& url);
    static bool isFileURL(const std::string& url);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace media
