#pragma once
// Opens a movie (http:// or file:// URL or a plain path; HLS playlists too) with FFmpeg and
// decodes it in presentation order: pictures converted to the drawing library's pixel format at
// a chosen size, and sound as 16-bit PCM. One thread at a time; the cancel flag may be set from
// any thread and makes a blocking read return soon.
#include <atomic>
#include <memory>
#include <optional>
#include <string>

#include "platform/core/Error.h"
#include "platform/gfx/Image.h"
#include "platform/media/WavDecoder.h"

namespace media {

struct MovieInfo {
    int width = 0;  // pixels of the movie's pictures
    int height = 0;
    double frameRate = 25;  // pictures per second (25 when the container does not say)
    double duration = 0;    // seconds; 0 when unknown (a live stream)
    bool hasAudio = false;
};

struct MoviePicture {
    double time = 0;  // seconds from the movie's start
    gfx::Image image;
};

class MovieDecoder {
public:
    enum class Result { Picture, Sound, End, Failed };

    MovieDecoder(std::string url, std::shared_ptr<std::atomic<bool>> cancel, double ioTimeoutSeconds = 20);
    ~MovieDecoder();
    MovieDecoder(const MovieDecoder&) = delete;
    MovieDecoder& operator=(const MovieDecoder&) = delete;

    // A movie without a picture stream fails: this is the movie player's decoder.
    std::optional<MovieInfo> open(core::Error& error);
    // Pictures come out at this size in pixels (the movie's own until set); 0 keeps the movie's.
    void setOutputSize(int width, int height);
    // Skips converting pictures (they come out with a null image): for measuring decoding alone.
    void setConvertPictures(bool on);
    // Decodes until one picture or one piece of sound is ready; End once everything is out.
    Result next(MoviePicture& picture, PcmSound& sound, core::Error& error);
    // Moves to the key picture at or before seconds; next() then goes on from there.
    bool seek(double seconds);

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

}  // namespace media
