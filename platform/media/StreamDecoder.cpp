#include "platform/media/StreamDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
}

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <mutex>

namespace media {
namespace {

constexpr const char* kStreamFileScheme = "file://";

std::string lowerScheme(const std::string& url) {
    auto colon = url.find("://");
    if (colon == std::string::npos) return {};
    std::string scheme = url.substr(0, colon);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return std::tolower(c); });
    return scheme;
}

// What FFmpeg is given: file URLs and plain paths go through its file protocol.
std::string streamLocation(const std::string& url) {
    if (StreamDecoder::isFileURL(url)) {
        std::string path = url.rfind(kStreamFileScheme, 0) == 0 ? url.substr(std::string(kStreamFileScheme).size()) : url;
        return "file:" + path;
    }
    return url;
}

core::Error urlError(std::int64_t code, const std::string& what, const std::string& url) {
    return core::Error(core::kUrlErrorDomain, code, what + ": " + StreamDecoder::describeLocation(url));
}

// A failure of FFmpeg as the platform's media player would report it.
core::Error errorFor(int err, const std::string& url, bool opened) {
    if (StreamDecoder::isFileURL(url)) {
        if (err == AVERROR(ENOENT)) return urlError(core::UrlError::FileDoesNotExist, "The requested file was not found", url);
        return urlError(kMediaErrorCannotDecode, "Cannot decode the media", url);
    }
    switch (err) {
    case AVERROR(ECONNREFUSED):
    case AVERROR(EHOSTUNREACH):
    case AVERROR(ENETUNREACH):
        return urlError(core::UrlError::CannotConnectToHost, "Could not connect to the server", url);
    case AVERROR(ETIMEDOUT):
        return urlError(core::UrlError::TimedOut, "The request timed out", url);
    case AVERROR_EXIT:
        return urlError(core::UrlError::Cancelled, "Cancelled", url);
    case AVERROR_HTTP_NOT_FOUND:
    case AVERROR_HTTP_FORBIDDEN:
    case AVERROR_HTTP_OTHER_4XX:
        if (!opened) return urlError(core::UrlError::FileDoesNotExist, "The requested URL was not found on this server", url);
        break;
    default:
        break;
    }
    return urlError(core::UrlError::Unknown, "The operation could not be completed", url);
}

int streamInterrupted(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

std::int16_t toS16(double v) {
    if (std::isnan(v)) return 0;
    return static_cast<std::int16_t>(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
}

// Interleaved 16-bit samples from any of FFmpeg's plain sample formats.
bool appendSamples(const AVFrame& frame, int channels, std::vector<std::int16_t>& out) {
    const int n = frame.nb_samples;
    out.resize(static_cast<std::size_t>(n) * static_cast<std::size_t>(channels));
    auto at = [&](int s, int c) -> std::int16_t& { return out[static_cast<std::size_t>(s) * channels + c]; };
    auto fmt = static_cast<AVSampleFormat>(frame.format);
    const bool planar = av_sample_fmt_is_planar(fmt);
    auto plane = [&](int c) { return frame.extended_data[planar ? c : 0]; };
    auto index = [&](int s, int c) { return planar ? s : s * channels + c; };
    for (int c = 0; c < channels; ++c) {
        const uint8_t* p = plane(c);
        for (int s = 0; s < n; ++s) {
            int i = index(s, c);
            switch (av_get_packed_sample_fmt(fmt)) {
            case AV_SAMPLE_FMT_S16: at(s, c) = reinterpret_cast<const std::int16_t*>(p)[i]; break;
            case AV_SAMPLE_FMT_S32: at(s, c) = static_cast<std::int16_t>(reinterpret_cast<const std::int32_t*>(p)[i] >> 16); break;
            case AV_SAMPLE_FMT_U8: at(s, c) = static_cast<std::int16_t>((p[i] - 128) << 8); break;
            case AV_SAMPLE_FMT_FLT: at(s, c) = toS16(reinterpret_cast<const float*>(p)[i]); break;
            case AV_SAMPLE_FMT_DBL: at(s, c) = toS16(reinterpret_cast<const double*>(p)[i]); break;
            default: return false;
            }
        }
    }
    return true;
}

}  // namespace

struct StreamDecoder::Impl {
    std::string url;
    std::shared_ptr<std::atomic<bool>> cancel;
    double ioTimeout = 20;
    AVFormatContext* format = nullptr;
    AVCodecContext* codec = nullptr;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    int stream = -1;
    bool flushed = false;
    int channels = 0;

    ~Impl() {
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&codec);
        avformat_close_input(&format);
    }
};

StreamDecoder::StreamDecoder(std::string url, std::shared_ptr<std::atomic<bool>> cancel, double ioTimeoutSeconds)
    : impl_(std::make_unique<Impl>()) {
    // FFmpeg's own warnings (estimated durations, probing) are noise here: failures come back
    // as errors and are logged by whoever handles them.
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    impl_->url = std::move(url);
    impl_->cancel = cancel ? std::move(cancel) : std::make_shared<std::atomic<bool>>(false);
    impl_->ioTimeout = ioTimeoutSeconds;
}

StreamDecoder::~StreamDecoder() = default;

bool StreamDecoder::isFileURL(const std::string& url) {
    std::string scheme = lowerScheme(url);
    return scheme == "file" || scheme.empty();
}

std::string StreamDecoder::describeLocation(const std::string& url) {
    if (isFileURL(url)) return url.rfind(kStreamFileScheme, 0) == 0 ? url : kStreamFileScheme + url;
    auto start = url.find("://") + 3;
    auto end = url.find_first_of("/?#", start);
    return url.substr(0, end == std::string::npos ? url.size() : end);
}

std::optional<StreamInfo> StreamDecoder::open(core::Error& error) {
    Impl& d = *impl_;
    d.format = avformat_alloc_context();
    if (!d.format) {
        error = urlError(core::UrlError::Unknown, "Out of memory", d.url);
        return std::nullopt;
    }
    d.format->interrupt_callback.callback = streamInterrupted;
    d.format->interrupt_callback.opaque = d.cancel.get();
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(d.ioTimeout * 1e6), 0);
    av_dict_set(&options, "reconnect", "0", 0);
    std::string location = streamLocation(d.url);
    int err = avformat_open_input(&d.format, location.c_str(), nullptr, &options);
    av_dict_free(&options);
    if (err < 0) {  // the context is freed by FFmpeg on failure
        error = errorFor(err, d.url, false);
        return std::nullopt;
    }
    if ((err = avformat_find_stream_info(d.format, nullptr)) < 0) {
        error = errorFor(d.cancel->load() ? AVERROR_EXIT : AVERROR_INVALIDDATA, d.url, true);
        return std::nullopt;
    }
    const AVCodec* decoder = nullptr;
    d.stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
    if (d.stream < 0 || !decoder) {
        error = errorFor(AVERROR_INVALIDDATA, d.url, true);
        return std::nullopt;
    }
    AVStream* st = d.format->streams[d.stream];
    d.codec = avcodec_alloc_context3(decoder);
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.codec || !d.packet || !d.frame || avcodec_parameters_to_context(d.codec, st->codecpar) < 0 ||
        avcodec_open2(d.codec, decoder, nullptr) < 0) {
        error = errorFor(AVERROR_INVALIDDATA, d.url, true);
        return std::nullopt;
    }
    StreamInfo info;
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        info.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    else if (st->duration != AV_NOPTS_VALUE && st->duration > 0)
        info.duration = static_cast<double>(st->duration) * av_q2d(st->time_base);
    info.sampleRate = d.codec->sample_rate;
    info.channels = d.channels = std::max(1, d.codec->ch_layout.nb_channels);
    std::string formatName = d.format->iformat && d.format->iformat->name ? d.format->iformat->name : "";
    std::string keySpace = formatName.find("mp4") != std::string::npos || formatName.find("mov") != std::string::npos
                               ? "com.apple.itunes"
                               : "org.id3";
    for (unsigned i = 0; i < d.format->nb_streams; ++i) {
        const AVStream* s = d.format->streams[i];
        if ((s->disposition & AV_DISPOSITION_ATTACHED_PIC) && s->attached_pic.data && s->attached_pic.size > 0)
            info.artwork.push_back({keySpace, std::string(reinterpret_cast<const char*>(s->attached_pic.data),
                                                          static_cast<std::size_t>(s->attached_pic.size))});
    }
    return info;
}

bool StreamDecoder::decodeNext(PcmSound& out, core::Error& error, bool& failed) {
    Impl& d = *impl_;
    failed = false;
    if (!d.codec) return false;
    for (;;) {
        int err = avcodec_receive_frame(d.codec, d.frame);
        if (err == 0) {
            out.sampleRate = d.frame->sample_rate > 0 ? d.frame->sample_rate : d.codec->sample_rate;
            out.channels = d.channels;
            bool ok = appendSamples(*d.frame, d.channels, out.samples);
            av_frame_unref(d.frame);
            if (!ok) {
                failed = true;
                error = urlError(kMediaErrorCannotDecode, "Unsupported sample format", d.url);
                return false;
            }
            return true;
        }
        if (err == AVERROR_EOF) return false;
        if (err != AVERROR(EAGAIN)) {
            failed = true;
            error = urlError(kMediaErrorCannotDecode, "Cannot decode the media", d.url);
            return false;
        }
        if (d.flushed) return false;
        err = av_read_frame(d.format, d.packet);
        if (err == AVERROR_EOF) {
            d.flushed = true;
            avcodec_send_packet(d.codec, nullptr);
            continue;
        }
        if (err < 0) {
            failed = true;
            error = errorFor(d.cancel->load() ? AVERROR_EXIT : err, d.url, true);
            return false;
        }
        if (d.packet->stream_index == d.stream) avcodec_send_packet(d.codec, d.packet);  // bad packets are skipped
        av_packet_unref(d.packet);
    }
}

}  // namespace media
