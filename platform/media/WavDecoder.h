#pragma once
// Reads RIFF/WAVE files holding linear PCM (8, 16, 24 or 32 bits per sample, any rate, one or
// more channels) into 16-bit samples, interleaved as in the file.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Error.h"

namespace media {

struct PcmSound {
    int sampleRate = 0;
    int channels = 0;
    std::vector<std::int16_t> samples;  // interleaved frames

    std::size_t frames() const { return channels > 0 ? samples.size() / static_cast<std::size_t>(channels) : 0; }
    double duration() const { return sampleRate > 0 ? static_cast<double>(frames()) / sampleRate : 0; }
};

// nullopt with the reason in error when the bytes are no PCM wave file. Chunks other than
// "fmt " and "data" are skipped; a data chunk cut short keeps the whole frames it has.
std::optional<PcmSound> decodeWav(std::string_view bytes, core::Error* error = nullptr);
std::optional<PcmSound> decodeWavFile(const std::string& path, core::Error* error = nullptr);

}  // namespace media
