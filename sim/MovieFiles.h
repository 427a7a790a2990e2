#pragma once
// The files behind the world's videos: /static/video/<vid>_<quality>.mp4, the same movie as an
// HTTP Live Streaming playlist (.m3u8) with its one MPEG-TS segment (.ts). Every video plays the
// same short movie, made here with FFmpeg's encoders: a test picture with a moving bar and a
// tone, its height the quality asked for (16:9), identical bytes on every run.
#include <httplib.h>

#include <string>

namespace sim {

struct MovieSpec {
    int width = 640;
    int height = 360;
    double seconds = 4;
    int framesPerSecond = 25;
    bool sound = true;
};

// The movie as MP4 ("mp4") or MPEG-TS ("mpegts") bytes; empty when FFmpeg cannot make it
// (error then says why). Made once per spec and format, then kept.
std::string sampleMovie(const MovieSpec& spec, const std::string& format, std::string* error = nullptr);

// Answers /static/video/<name>.<ext> for the given quality (a picture height, 120 to 1080).
void serveMovieFile(const std::string& name, int quality, const std::string& ext, httplib::Response& res);

}  // namespace sim
