#include "platform/media/SoundDevice.h"

#include <dlfcn.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/core/Log.h"
#include "platform/media/WavDecoder.h"

namespace media {
namespace {

constexpr std::size_t kInputPeriod = SoundDevice::kInputRate / 50;    // 20 ms
constexpr std::size_t kOutputPeriod = SoundDevice::kOutputRate / 50;  // 20 ms

// The entry points of libasound used here, declared by hand so that no development headers are
// needed; the values are the library's stable ABI.
using PcmHandle = void;
constexpr int kAlsaStreamPlayback = 0;
constexpr int kAlsaStreamCapture = 1;
constexpr int kAlsaFormatS16LE = 2;
constexpr int kAlsaAccessRwInterleaved = 3;
constexpr unsigned kDeviceLatencyMicros = 40000;

struct AlsaLibrary {
    int (*open)(PcmHandle**, const char*, int, int) = nullptr;
    int (*setParams)(PcmHandle*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*writei)(PcmHandle*, const void*, unsigned long) = nullptr;
    long (*readi)(PcmHandle*, void*, unsigned long) = nullptr;
    int (*recover)(PcmHandle*, int, int) = nullptr;
    int (*drop)(PcmHandle*) = nullptr;
    int (*close)(PcmHandle*) = nullptr;
    int (*setErrorHandler)(void (*)(const char*, int, const char*, int, const char*, ...)) = nullptr;

    bool complete() const { return open && setParams && writei && readi && recover && drop && close; }
};

void quietAlsaErrors(const char*, int, const char*, int, const char*, ...) {}

template <class F>
void bindAlsaSymbol(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
}

const AlsaLibrary* loadAlsaLibrary() {
    static const AlsaLibrary* alsa = []() -> const AlsaLibrary* {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static AlsaLibrary a;
        bindAlsaSymbol(lib, "snd_pcm_open", a.open);
        bindAlsaSymbol(lib, "snd_pcm_set_params", a.setParams);
        bindAlsaSymbol(lib, "snd_pcm_writei", a.writei);
        bindAlsaSymbol(lib, "snd_pcm_readi", a.readi);
        bindAlsaSymbol(lib, "snd_pcm_recover", a.recover);
        bindAlsaSymbol(lib, "snd_pcm_drop", a.drop);
        bindAlsaSymbol(lib, "snd_pcm_close", a.close);
        bindAlsaSymbol(lib, "snd_lib_error_set_handler", a.setErrorHandler);
        if (!a.complete()) return nullptr;
        if (a.setErrorHandler) a.setErrorHandler(quietAlsaErrors);
        return &a;
    }();
    return alsa;
}

// Full duplex over two PCM handles of the default device, whose plug layer converts the card's
// rate to ours. One thread reads the microphone, one feeds the speaker; each runs one callback,
// so each ring side keeps its single reader or writer.
class AlsaSoundDevice : public SoundDevice {
public:
    explicit AlsaSoundDevice(const AlsaLibrary& alsa) : alsa_(alsa) {}
    ~AlsaSoundDevice() override { stop(); }

    bool start() override {
        if (running_) return true;
        if (!open(kAlsaStreamCapture, kInputRate, capture_) || !open(kAlsaStreamPlayback, kOutputRate, playback_)) {
            closeAll();
            core::logError("sound device: could not open the default device for a call");
            return false;
        }
        running_ = true;
        captureThread_ = std::thread([this] { captureLoop(); });
        playbackThread_ = std::thread([this] { playbackLoop(); });
        return true;
    }

    void stop() override {
        if (!running_.exchange(false)) return;
        if (captureThread_.joinable()) captureThread_.join();
        if (playbackThread_.joinable()) playbackThread_.join();
        closeAll();
    }

    bool isRunning() const override { return running_; }

private:
    bool open(int stream, int rate, PcmHandle*& pcm) {
        pcm = nullptr;
        if (alsa_.open(&pcm, "default", stream, 0) < 0 || !pcm) return false;
        return alsa_.setParams(pcm, kAlsaFormatS16LE, kAlsaAccessRwInterleaved, 1, static_cast<unsigned>(rate), 1,
                               kDeviceLatencyMicros) >= 0;
    }

    void closeAll() {
        for (PcmHandle** pcm : {&capture_, &playback_}) {
            if (*pcm) {
                alsa_.drop(*pcm);
                alsa_.close(*pcm);
            }
            *pcm = nullptr;
        }
    }

    void captureLoop() {
        std::vector<std::int16_t> buffer(kInputPeriod);
        while (running_) {
            long n = alsa_.readi(capture_, buffer.data(), buffer.size());
            if (n < 0) n = alsa_.recover(capture_, static_cast<int>(n), 1);
            if (n < 0) {
                core::logError("sound device: the microphone failed");
                return;
            }
            if (n > 0 && input_) input_(buffer.data(), static_cast<std::size_t>(n));
        }
    }

    void playbackLoop() {
        std::vector<std::int16_t> buffer(kOutputPeriod);
        while (running_) {
            if (render_) render_(buffer.data(), buffer.size());
            const std::int16_t* at = buffer.data();
            std::size_t left = buffer.size();
            while (left > 0 && running_) {
                long n = alsa_.writei(playback_, at, left);
                if (n < 0) n = alsa_.recover(playback_, static_cast<int>(n), 1);
                if (n < 0) {
                    core::logError("sound device: the speaker failed");
                    return;
                }
                left -= static_cast<std::size_t>(n);
                at += n;
            }
        }
    }

    const AlsaLibrary& alsa_;
    PcmHandle* capture_ = nullptr;
    PcmHandle* playback_ = nullptr;
    std::atomic<bool> running_{false};
    std::thread captureThread_;
    std::thread playbackThread_;
};

// Linear interpolation to another rate: good enough for a test tone or a recorded voice.
std::vector<std::int16_t> resample(const std::vector<std::int16_t>& in, int from, int to) {
    if (from == to || in.empty()) return in;
    const std::size_t n = in.size() * static_cast<std::size_t>(to) / static_cast<std::size_t>(from);
    std::vector<std::int16_t> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double x = static_cast<double>(i) * from / to;
        const std::size_t k = static_cast<std::size_t>(x);
        const double f = x - static_cast<double>(k);
        const double a = in[std::min(k, in.size() - 1)];
        const double b = in[std::min(k + 1, in.size() - 1)];
        out[i] = static_cast<std::int16_t>(a + (b - a) * f);
    }
    return out;
}

class FileSoundDevice : public SoundDevice {
public:
    FileSoundDevice(std::vector<std::int16_t> input, std::string outPath)
        : input_samples_(std::move(input)), outPath_(std::move(outPath)) {}
    ~FileSoundDevice() override { stop(); }

    bool start() override {
        if (running_) return true;
        running_ = true;
        thread_ = std::thread([this] { loop(); });
        return true;
    }

    void stop() override {
        if (!running_.exchange(false)) return;
        thread_.join();
        if (!outPath_.empty() && !writeWavFile(outPath_, kOutputRate, played_.data(), played_.size()))
            core::logError("sound device: could not write " + outPath_);
    }

    bool isRunning() const override { return running_; }

private:
    void loop() {
        std::vector<std::int16_t> in(kInputPeriod);
        std::vector<std::int16_t> out(kOutputPeriod);
        auto next = std::chrono::steady_clock::now();
        while (running_) {
            next += std::chrono::milliseconds(20);
            std::this_thread::sleep_until(next);
            for (auto& s : in) {
                s = input_samples_.empty() ? 0 : input_samples_[position_];
                if (!input_samples_.empty()) position_ = (position_ + 1) % input_samples_.size();
            }
            if (input_) input_(in.data(), in.size());
            if (render_) render_(out.data(), out.size());
            played_.insert(played_.end(), out.begin(), out.end());
        }
    }

    const std::vector<std::int16_t> input_samples_;
    std::size_t position_ = 0;
    const std::string outPath_;
    std::vector<std::int16_t> played_;  // the device thread's, then stop()'s once it has ended
    std::atomic<bool> running_{false};
    std::thread thread_;
};

void putLe(std::string& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xff));
}

}  // namespace

std::shared_ptr<SoundDevice> openDeviceSoundDevice() {
    const AlsaLibrary* alsa = loadAlsaLibrary();
    if (!alsa) return nullptr;
    // Probe once: a machine without a card answers at once.
    for (int stream : {kAlsaStreamCapture, kAlsaStreamPlayback}) {
        PcmHandle* pcm = nullptr;
        if (alsa->open(&pcm, "default", stream, 0) < 0 || !pcm) {
            core::logInfo("no sound device for calls; calls run without sound");
            return nullptr;
        }
        alsa->close(pcm);
    }
    return std::make_shared<AlsaSoundDevice>(*alsa);
}

std::shared_ptr<SoundDevice> openFileSoundDevice(const std::string& inPath, const std::string& outPath,
                                                 std::string* error) {
    std::vector<std::int16_t> input;
    if (!inPath.empty()) {
        core::Error e;
        auto sound = decodeWavFile(inPath, &e);
        if (!sound) {
            if (error) *error = inPath + ": " + e.localizedDescription();
            return nullptr;
        }
        // The first channel only: the call is mono.
        const auto channels = static_cast<std::size_t>(std::max(1, sound->channels));
        for (std::size_t i = 0; i < sound->samples.size(); i += channels) input.push_back(sound->samples[i]);
        input = resample(input, sound->sampleRate, SoundDevice::kInputRate);
    }
    return std::make_shared<FileSoundDevice>(std::move(input), outPath);
}

bool writeWavFile(const std::string& path, int sampleRate, const std::int16_t* samples, std::size_t frames) {
    std::string out = "RIFF";
    const auto dataBytes = static_cast<std::uint32_t>(frames * 2);
    putLe(out, 36 + dataBytes, 4);
    out += "WAVEfmt ";
    putLe(out, 16, 4);
    putLe(out, 1, 2);  // PCM
    putLe(out, 1, 2);  // mono
    putLe(out, static_cast<std::uint32_t>(sampleRate), 4);
    putLe(out, static_cast<std::uint32_t>(sampleRate * 2), 4);
    putLe(out, 2, 2);
    putLe(out, 16, 2);
    out += "data";
    putLe(out, dataBytes, 4);
    for (std::size_t i = 0; i < frames; ++i) putLe(out, static_cast<std::uint16_t>(samples[i]), 2);
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(out.data(), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

}  // namespace media
