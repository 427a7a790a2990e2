#include "platform/media/MovieDecoder.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
#include <libavutil/log.h>
#include <libswresample/swresample.h>
#include <libswscale/swscale.h>
}

#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <mutex>

#include "platform/media/StreamDecoder.h"

namespace media {
namespace {

constexpr const char* kFileScheme = "file://";
// More than the player ever holds (its queue and the picture on show).
constexpr std::size_t kSurfacePool = 16;

int interrupted(void* opaque) { return static_cast<std::atomic<bool>*>(opaque)->load() ? 1 : 0; }

std::string ffmpegLocation(const std::string& url) {
    if (StreamDecoder::isFileURL(url)) {
        std::string path = url.rfind(kFileScheme, 0) == 0 ? url.substr(std::string(kFileScheme).size()) : url;
        return "file:" + path;
    }
    return url;
}

// A failure as the platform's movie player reports it: the place named without its query.
core::Error movieError(int err, const std::string& url) {
    const std::string where = StreamDecoder::describeLocation(url);
    if (err == AVERROR(ENOENT) || err == AVERROR_HTTP_NOT_FOUND)
        return core::Error(core::kUrlErrorDomain, core::UrlError::FileDoesNotExist, "The movie was not found: " + where);
    if (err == AVERROR(ECONNREFUSED) || err == AVERROR(EHOSTUNREACH) || err == AVERROR(ENETUNREACH))
        return core::Error(core::kUrlErrorDomain, core::UrlError::CannotConnectToHost, "Could not connect to the server: " + where);
    if (err == AVERROR(ETIMEDOUT))
        return core::Error(core::kUrlErrorDomain, core::UrlError::TimedOut, "The request timed out: " + where);
    if (err == AVERROR_EXIT) return core::Error(core::kUrlErrorDomain, core::UrlError::Cancelled, "Cancelled: " + where);
    return core::Error(core::kUrlErrorDomain, kMediaErrorCannotDecode, "The movie cannot be played: " + where);
}

AVCodecContext* openCodec(AVStream* stream) {
    const AVCodec* codec = avcodec_find_decoder(stream->codecpar->codec_id);
    if (!codec) return nullptr;
    AVCodecContext* ctx = avcodec_alloc_context3(codec);
    if (!ctx) return nullptr;
    ctx->thread_count = 1;  // the player's one decoding thread; the benchmark measures one core
    if (avcodec_parameters_to_context(ctx, stream->codecpar) < 0 || avcodec_open2(ctx, codec, nullptr) < 0) {
        avcodec_free_context(&ctx);
        return nullptr;
    }
    return ctx;
}

}  // namespace

struct MovieDecoder::Impl {
    std::string url;
    std::shared_ptr<std::atomic<bool>> cancel;
    double ioTimeout = 20;
    AVFormatContext* format = nullptr;
    AVCodecContext* video = nullptr;
    AVCodecContext* audio = nullptr;
    int videoStream = -1;
    int audioStream = -1;
    AVPacket* packet = nullptr;
    AVFrame* frame = nullptr;
    SwsContext* scaler = nullptr;
    SwrContext* resampler = nullptr;
    int outWidth = 0, outHeight = 0;
    bool convert = true;
    bool demuxEnded = false;
    bool videoFlushed = false, audioFlushed = false;
    bool videoDone = false, audioDone = false;
    // Picture surfaces handed out before: one that no picture holds any more is drawn into
    // again, which spares a large allocation and its page faults for every picture.
    std::vector<cairo_surface_t*> surfaces;

    ~Impl() {
        for (auto* s : surfaces) cairo_surface_destroy(s);
        sws_freeContext(scaler);
        swr_free(&resampler);
        av_frame_free(&frame);
        av_packet_free(&packet);
        avcodec_free_context(&video);
        avcodec_free_context(&audio);
        avformat_close_input(&format);
    }

    double timeOf(const AVFrame& f, int stream) const {
        int64_t ts = f.best_effort_timestamp != AV_NOPTS_VALUE ? f.best_effort_timestamp : f.pts;
        if (ts == AV_NOPTS_VALUE) return 0;
        const AVStream* st = format->streams[stream];
        double start = st->start_time != AV_NOPTS_VALUE ? static_cast<double>(st->start_time) * av_q2d(st->time_base) : 0;
        return std::max(0.0, static_cast<double>(ts) * av_q2d(st->time_base) - start);
    }

    bool picture(MoviePicture& out) {
        out.time = timeOf(*frame, videoStream);
        if (!convert) {
            out.image = gfx::Image();
            return true;
        }
        const int w = outWidth > 0 ? outWidth : frame->width;
        const int h = outHeight > 0 ? outHeight : frame->height;
        scaler = sws_getCachedContext(scaler, frame->width, frame->height, static_cast<AVPixelFormat>(frame->format), w, h,
                                      AV_PIX_FMT_BGRA, SWS_BILINEAR, nullptr, nullptr, nullptr);
        if (!scaler) return false;
        bool pooled = true;
        cairo_surface_t* surface = freeSurface(w, h, pooled);
        if (!surface) return false;
        cairo_surface_flush(surface);
        uint8_t* dst[4] = {cairo_image_surface_get_data(surface), nullptr, nullptr, nullptr};
        int stride[4] = {cairo_image_surface_get_stride(surface), 0, 0, 0};
        sws_scale(scaler, frame->data, frame->linesize, 0, frame->height, dst, stride);
        cairo_surface_mark_dirty(surface);
        out.image = gfx::Image::fromSurface(surface, 1);
        if (!pooled) cairo_surface_destroy(surface);
        return true;
    }

    // A surface of the size that only this list still holds (its reference count is atomic, so
    // a picture let go on another thread is seen here), else a new one kept in the list.
    cairo_surface_t* freeSurface(int w, int h, bool& pooled) {
        for (auto* s : surfaces)
            if (cairo_surface_get_reference_count(s) == 1 && cairo_image_surface_get_width(s) == w &&
                cairo_image_surface_get_height(s) == h)
                return s;
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_RGB24, w, h);
        if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
            cairo_surface_destroy(s);
            return nullptr;
        }
        // Past the pool's size (a caller keeping many pictures) a surface is not kept.
        pooled = surfaces.size() < kSurfacePool;
        if (pooled) surfaces.push_back(s);
        return s;
    }

    bool sound(PcmSound& out) {
        const int channels = std::clamp(audio->ch_layout.nb_channels, 1, 2);
        if (!resampler) {
            AVChannelLayout layout;
            av_channel_layout_default(&layout, channels);
            if (swr_alloc_set_opts2(&resampler, &layout, AV_SAMPLE_FMT_S16, audio->sample_rate, &audio->ch_layout,
                                    audio->sample_fmt, audio->sample_rate, 0, nullptr) < 0 ||
                swr_init(resampler) < 0)
                return false;
        }
        out.sampleRate = audio->sample_rate;
        out.channels = channels;
        const int room = swr_get_out_samples(resampler, frame->nb_samples);
        out.samples.resize(static_cast<std::size_t>(std::max(0, room)) * static_cast<std::size_t>(channels));
        uint8_t* dst = reinterpret_cast<uint8_t*>(out.samples.data());
        int got = swr_convert(resampler, &dst, room, const_cast<const uint8_t**>(frame->extended_data), frame->nb_samples);
        if (got < 0) return false;
        out.samples.resize(static_cast<std::size_t>(got) * static_cast<std::size_t>(channels));
        return true;
    }
};

MovieDecoder::MovieDecoder(std::string url, std::shared_ptr<std::atomic<bool>> cancel, double ioTimeoutSeconds)
    : impl_(std::make_unique<Impl>()) {
    static std::once_flag quiet;
    std::call_once(quiet, [] { av_log_set_level(AV_LOG_ERROR); });
    impl_->url = std::move(url);
    impl_->cancel = cancel ? std::move(cancel) : std::make_shared<std::atomic<bool>>(false);
    impl_->ioTimeout = ioTimeoutSeconds;
}

MovieDecoder::~MovieDecoder() = default;

void MovieDecoder::setOutputSize(int width, int height) {
    impl_->outWidth = std::max(0, width);
    impl_->outHeight = std::max(0, height);
}

void MovieDecoder::setConvertPictures(bool on) { impl_->convert = on; }

std::optional<MovieInfo> MovieDecoder::open(core::Error& error) {
    Impl& d = *impl_;
    d.format = avformat_alloc_context();
    if (!d.format) {
        error = movieError(AVERROR(ENOMEM), d.url);
        return std::nullopt;
    }
    d.format->interrupt_callback.callback = interrupted;
    d.format->interrupt_callback.opaque = d.cancel.get();
    AVDictionary* options = nullptr;
    av_dict_set_int(&options, "rw_timeout", static_cast<int64_t>(d.ioTimeout * 1e6), 0);
    // A playlist names its segments by URL: they may be fetched over the web or read from the
    // playlist's own folder, never through other protocols.
    av_dict_set(&options, "protocol_whitelist", "file,http,https,tcp,tls,crypto", 0);
    int err = avformat_open_input(&d.format, ffmpegLocation(d.url).c_str(), nullptr, &options);
    av_dict_free(&options);
    if (err < 0) {
        error = movieError(err, d.url);
        return std::nullopt;
    }
    if (avformat_find_stream_info(d.format, nullptr) < 0) {
        error = movieError(d.cancel->load() ? AVERROR_EXIT : AVERROR_INVALIDDATA, d.url);
        return std::nullopt;
    }
    d.videoStream = av_find_best_stream(d.format, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (d.videoStream < 0 || !(d.video = openCodec(d.format->streams[d.videoStream]))) {
        error = movieError(AVERROR_INVALIDDATA, d.url);
        return std::nullopt;
    }
    d.audioStream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, d.videoStream, nullptr, 0);
    if (d.audioStream >= 0 && !(d.audio = openCodec(d.format->streams[d.audioStream]))) d.audioStream = -1;
    d.audioDone = d.audioStream < 0;
    d.packet = av_packet_alloc();
    d.frame = av_frame_alloc();
    if (!d.packet || !d.frame) {
        error = movieError(AVERROR(ENOMEM), d.url);
        return std::nullopt;
    }
    MovieInfo info;
    const AVStream* vs = d.format->streams[d.videoStream];
    info.width = d.video->width;
    info.height = d.video->height;
    AVRational rate = av_guess_frame_rate(d.format, const_cast<AVStream*>(vs), nullptr);
    if (rate.num > 0 && rate.den > 0) info.frameRate = std::clamp(av_q2d(rate), 1.0, 120.0);
    if (d.format->duration != AV_NOPTS_VALUE && d.format->duration > 0)
        info.duration = static_cast<double>(d.format->duration) / AV_TIME_BASE;
    info.hasAudio = d.audioStream >= 0;
    return info;
}

MovieDecoder::Result MovieDecoder::next(MoviePicture& picture, PcmSound& sound, core::Error& error) {
    Impl& d = *impl_;
    for (;;) {
        if (d.cancel->load()) {
            error = movieError(AVERROR_EXIT, d.url);
            return Result::Failed;
        }
        // Whatever a decoder holds comes out before more is read.
        if (!d.videoDone) {
            int r = avcodec_receive_frame(d.video, d.frame);
            if (r == 0) {
                bool ok = d.picture(picture);
                av_frame_unref(d.frame);
                if (!ok) {
                    error = movieError(AVERROR(ENOMEM), d.url);
                    return Result::Failed;
                }
                return Result::Picture;
            }
            if (r == AVERROR_EOF) d.videoDone = true;
        }
        if (!d.audioDone) {
            int r = avcodec_receive_frame(d.audio, d.frame);
            if (r == 0) {
                bool ok = d.sound(sound);
                av_frame_unref(d.frame);
                if (ok && !sound.samples.empty()) return Result::Sound;
                continue;
            }
            if (r == AVERROR_EOF) d.audioDone = true;
        }
        if (d.videoDone && d.audioDone) return Result::End;
        if (d.demuxEnded) {
            // Both decoders were flushed and still answer "again": nothing more will come.
            if (d.videoFlushed && d.audioFlushed) return Result::End;
            avcodec_send_packet(d.video, nullptr);
            if (d.audio) avcodec_send_packet(d.audio, nullptr);
            d.videoFlushed = d.audioFlushed = true;
            continue;
        }
        int r = av_read_frame(d.format, d.packet);
        if (r == AVERROR_EOF || (r < 0 && avio_feof(d.format->pb))) {
            d.demuxEnded = true;
            continue;
        }
        if (r < 0) {
            error = movieError(d.cancel->load() ? AVERROR_EXIT : r, d.url);
            return Result::Failed;
        }
        if (d.packet->stream_index == d.videoStream) avcodec_send_packet(d.video, d.packet);
        else if (d.packet->stream_index == d.audioStream) avcodec_send_packet(d.audio, d.packet);
        av_packet_unref(d.packet);
    }
}

bool MovieDecoder::seek(double seconds) {
    Impl& d = *impl_;
    if (!d.format) return false;
    const int64_t target = static_cast<int64_t>(std::max(0.0, seconds) * AV_TIME_BASE) +
                           (d.format->start_time != AV_NOPTS_VALUE ? d.format->start_time : 0);
    if (avformat_seek_file(d.format, -1, INT64_MIN, target, target, AVSEEK_FLAG_BACKWARD) < 0) return false;
    avcodec_flush_buffers(d.video);
    if (d.audio) avcodec_flush_buffers(d.audio);
    d.demuxEnded = d.videoFlushed = d.audioFlushed = d.videoDone = false;
    d.audioDone = d.audioStream < 0;
    return true;
}

}  // namespace media
