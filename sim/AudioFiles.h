#pragma once
// The files behind the world's audio tracks: /static/audio/<aid>.mp3.
#include <httplib.h>

#include <cstdint>
#include <string>

namespace sim {

class SimState;

// Answers the track's file: the bytes uploaded for it, or a generated MP3 tone as long as the
// track says (a different pitch per track), labelled audio/mpeg. 404 for an unknown track.
void serveAudioFile(SimState& state, std::int64_t aid, httplib::Response& res);

// A mono MP3 of `seconds` seconds: a tone made with ffmpeg when it is at hand, else silence
// made of hand-built frames. The same arguments give the same bytes, kept after the first use.
std::string toneMp3(int seconds, int frequency);

}  // namespace sim
