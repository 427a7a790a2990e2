#include "platform/media/WavDecoder.h"

#include <fstream>
#include <iterator>

namespace media {
namespace {

constexpr std::uint16_t kFormatPcm = 1;
constexpr std::uint16_t kFormatExtensible = 0xFFFE;
constexpr int kMaxChannels = 8;
constexpr int kMaxSampleRate = 384000;

std::uint32_t le32(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + i])); };
    return u(0) | (u(1) << 8) | (u(2) << 16) | (u(3) << 24);
}
std::uint16_t le16(std::string_view b, std::size_t at) {
    auto u = [&](std::size_t i) { return static_cast<std::uint16_t>(static_cast<unsigned char>(b[at + i])); };
    return static_cast<std::uint16_t>(u(0) | (u(1) << 8));
}

std::optional<PcmSound> fail(core::Error* error, const std::string& why) {
    if (error) *error = core::Error(core::kCoreErrorDomain, 1, "not a playable wave file: " + why);
    return std::nullopt;
}

std::int16_t sampleAt(std::string_view data, std::size_t at, int bytes) {
    auto byte = [&](int i) { return static_cast<unsigned char>(data[at + static_cast<std::size_t>(i)]); };
    switch (bytes) {
        case 1:  // unsigned, centred on 128
            return static_cast<std::int16_t>((static_cast<int>(byte(0)) - 128) * 256);
        case 2:
            return static_cast<std::int16_t>(le16(data, at));
        case 3:  // keep the top 16 of 24 bits
            return static_cast<std::int16_t>(byte(1) | (byte(2) << 8));
        default:  // 4: the top 16 of 32 bits
            return static_cast<std::int16_t>(byte(2) | (byte(3) << 8));
    }
}

}  // namespace

std::optional<PcmSound> decodeWav(std::string_view bytes, core::Error* error) {
    if (bytes.size() < 12 || bytes.substr(0, 4) != "RIFF" || bytes.substr(8, 4) != "WAVE")
        return fail(error, "no RIFF/WAVE header");

    std::optional<PcmSound> sound;
    int bytesPerSample = 0;
    std::size_t pos = 12;
    while (pos + 8 <= bytes.size()) {
        std::string_view id = bytes.substr(pos, 4);
        std::size_t size = le32(bytes, pos + 4);
        std::size_t body = pos + 8;
        std::size_t available = bytes.size() - body;
        if (id == "fmt ") {
            if (size < 16 || available < 16) return fail(error, "short format chunk");
            std::uint16_t format = le16(bytes, body);
            if (format == kFormatExtensible && size >= 40 && available >= 40) format = le16(bytes, body + 24);
            if (format != kFormatPcm) return fail(error, "not linear PCM");
            sound.emplace();
            sound->channels = le16(bytes, body + 2);
            sound->sampleRate = static_cast<int>(le32(bytes, body + 4));
            std::uint16_t blockAlign = le16(bytes, body + 12);
            std::uint16_t bits = le16(bytes, body + 14);
            if (sound->channels < 1 || sound->channels > kMaxChannels) return fail(error, "bad channel count");
            if (sound->sampleRate < 1 || sound->sampleRate > kMaxSampleRate) return fail(error, "bad sample rate");
            if (bits != 8 && bits != 16 && bits != 24 && bits != 32) return fail(error, "unsupported sample size");
            bytesPerSample = bits / 8;
            if (blockAlign != sound->channels * bytesPerSample) return fail(error, "inconsistent block size");
        } else if (id == "data") {
            if (!sound) return fail(error, "data before format");
            std::size_t frameBytes = static_cast<std::size_t>(sound->channels * bytesPerSample);
            std::size_t usable = std::min(size, available);
            usable -= usable % frameBytes;
            std::string_view data = bytes.substr(body, usable);
            sound->samples.reserve(usable / static_cast<std::size_t>(bytesPerSample));
            for (std::size_t at = 0; at < usable; at += static_cast<std::size_t>(bytesPerSample))
                sound->samples.push_back(sampleAt(data, at, bytesPerSample));
            return sound;
        }
        // Chunks are padded to an even size.
        std::size_t next = body + size + (size & 1);
        if (next <= pos || size > available) break;
        pos = next;
    }
    return fail(error, sound ? "no data chunk" : "no format chunk");
}

std::optional<PcmSound> decodeWavFile(const std::string& path, core::Error* error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        if (error) *error = core::Error(core::kCoreErrorDomain, 2, "cannot open the sound file");
        return std::nullopt;
    }
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return decodeWav(bytes, error);
}

}  // namespace media
