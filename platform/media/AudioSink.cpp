#include "platform/media/AudioSink.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>

#include "platform/core/Log.h"

namespace media {
namespace {

// The few entry points of libasound used here, declared by hand so that no development
// headers are needed; the values are the library's stable ABI.
using PcmHandle = void;
constexpr int kStreamPlayback = 0;
constexpr int kFormatS16LE = 2;
constexpr int kAccessRwInterleaved = 3;
constexpr unsigned kLatencyMicros = 100000;

struct Alsa {
    int (*open)(PcmHandle**, const char*, int, int) = nullptr;
    int (*setParams)(PcmHandle*, int, int, unsigned, unsigned, int, unsigned) = nullptr;
    long (*writei)(PcmHandle*, const void*, unsigned long) = nullptr;
    int (*recover)(PcmHandle*, int, int) = nullptr;
    int (*drain)(PcmHandle*) = nullptr;
    int (*close)(PcmHandle*) = nullptr;
    int (*setErrorHandler)(void (*)(const char*, int, const char*, int, const char*, ...)) = nullptr;

    bool complete() const { return open && setParams && writei && recover && drain && close; }
};

// ALSA reports a missing card on stderr; a machine without sound is normal here.
void quietAlsa(const char*, int, const char*, int, const char*, ...) {}

template <class F>
void bind(void* lib, const char* name, F& fn) {
    fn = reinterpret_cast<F>(dlsym(lib, name));
}

const Alsa* loadAlsa() {
    static const Alsa* alsa = [] () -> const Alsa* {
        void* lib = dlopen("libasound.so.2", RTLD_NOW | RTLD_LOCAL);
        if (!lib) return nullptr;
        static Alsa a;
        bind(lib, "snd_pcm_open", a.open);
        bind(lib, "snd_pcm_set_params", a.setParams);
        bind(lib, "snd_pcm_writei", a.writei);
        bind(lib, "snd_pcm_recover", a.recover);
        bind(lib, "snd_pcm_drain", a.drain);
        bind(lib, "snd_pcm_close", a.close);
        bind(lib, "snd_lib_error_set_handler", a.setErrorHandler);
        if (!a.complete()) return nullptr;
        if (a.setErrorHandler) a.setErrorHandler(quietAlsa);
        return &a;
    }();
    return alsa;
}

class AlsaSink : public AudioSink {
public:
    explicit AlsaSink(const Alsa& alsa) : alsa_(alsa) {}

    bool play(const PcmSound& sound) override {
        PcmHandle* pcm = nullptr;
        if (alsa_.open(&pcm, "default", kStreamPlayback, 0) < 0 || !pcm) return false;
        bool ok = alsa_.setParams(pcm, kFormatS16LE, kAccessRwInterleaved, static_cast<unsigned>(sound.channels),
                                  static_cast<unsigned>(sound.sampleRate), 1, kLatencyMicros) >= 0;
        const std::int16_t* at = sound.samples.data();
        std::size_t left = sound.frames();
        while (ok && left > 0) {
            long n = alsa_.writei(pcm, at, left);
            if (n < 0) n = alsa_.recover(pcm, static_cast<int>(n), 1);
            if (n < 0) {
                ok = false;
                break;
            }
            left -= static_cast<std::size_t>(n);
            at += static_cast<std::size_t>(n) * static_cast<std::size_t>(sound.channels);
        }
        if (ok) alsa_.drain(pcm);
        alsa_.close(pcm);
        return ok;
    }

private:
    const Alsa& alsa_;
};

}  // namespace

std::shared_ptr<AudioSink> openDeviceAudioSink() {
    const Alsa* alsa = loadAlsa();
    if (!alsa) return nullptr;
    // Probe once: a machine without a card answers at once.
    PcmHandle* pcm = nullptr;
    if (alsa->open(&pcm, "default", kStreamPlayback, 0) < 0 || !pcm) {
        core::logInfo("no sound device; sounds stay silent");
        return nullptr;
    }
    alsa->close(pcm);
    return std::make_shared<AlsaSink>(*alsa);
}

}  // namespace media
