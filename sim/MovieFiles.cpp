#include "sim/MovieFiles.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <unistd.h>

namespace sim {
namespace {

struct Encoded {
    AVCodecParameters* video = nullptr;
    AVCodecParameters* audio = nullptr;
    AVRational videoBase{1, 25};
    AVRational audioBase{1, 44100};
    std::vector<AVPacket*> videoPackets;
    std::vector<AVPacket*> audioPackets;
    ~Encoded() {
        avcodec_parameters_free(&video);
        avcodec_parameters_free(&audio);
        for (auto* p : videoPackets) av_packet_free(&p);
        for (auto* p : audioPackets) av_packet_free(&p);
    }
};

bool drain(AVCodecContext* ctx, std::vector<AVPacket*>& out) {
    for (;;) {
        AVPacket* p = av_packet_alloc();
        int r = avcodec_receive_packet(ctx, p);
        if (r == 0) {
            out.push_back(p);
            continue;
        }
        av_packet_free(&p);
        return r == AVERROR(EAGAIN) || r == AVERROR_EOF;
    }
}

// The test picture: a grey ramp, a bright bar that crosses the picture once a second and a
// coloured band whose hue changes every second, so that each frame is told apart.
void drawFrame(AVFrame* f, int index, int fps) {
    const int w = f->width, h = f->height;
    const int barX = (index % fps) * (w - w / 8) / std::max(1, fps - 1);
    for (int y = 0; y < h; ++y) {
        uint8_t* row = f->data[0] + y * f->linesize[0];
        for (int x = 0; x < w; ++x) {
            int v = 40 + (x * 120) / w + (y * 40) / h;
            if (x >= barX && x < barX + w / 8 && y > h / 4 && y < 3 * h / 4) v = 235;
            row[x] = static_cast<uint8_t>(v);
        }
    }
    const int second = index / fps;
    const uint8_t u = static_cast<uint8_t>(128 + 80 * std::cos(second * 1.7)), v = static_cast<uint8_t>(128 + 80 * std::sin(second * 1.7));
    for (int y = 0; y < h / 2; ++y) {
        for (int x = 0; x < w / 2; ++x) {
            const bool band = y < h / 8;
            f->data[1][y * f->linesize[1] + x] = band ? u : 128;
            f->data[2][y * f->linesize[2] + x] = band ? v : 128;
        }
    }
}

std::unique_ptr<Encoded> encode(const MovieSpec& spec, std::string& error) {
    auto out = std::make_unique<Encoded>();
    const int frames = static_cast<int>(std::lround(spec.seconds * spec.framesPerSecond));
    // Pictures: MPEG-4 part 2, which every FFmpeg carries.
    const AVCodec* vc = avcodec_find_encoder(AV_CODEC_ID_MPEG4);
    AVCodecContext* v = vc ? avcodec_alloc_context3(vc) : nullptr;
    if (!v) {
        error = "no MPEG-4 encoder";
        return nullptr;
    }
    v->width = spec.width;
    v->height = spec.height;
    v->time_base = {1, spec.framesPerSecond};
    v->framerate = {spec.framesPerSecond, 1};
    v->pix_fmt = AV_PIX_FMT_YUV420P;
    v->gop_size = spec.framesPerSecond;  // a key picture each second, for seeking
    v->bit_rate = 800000;
    v->thread_count = 1;
    v->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(v, vc, nullptr) < 0) {
        avcodec_free_context(&v);
        error = "cannot open the MPEG-4 encoder";
        return nullptr;
    }
    AVFrame* f = av_frame_alloc();
    f->format = v->pix_fmt;
    f->width = v->width;
    f->height = v->height;
    av_frame_get_buffer(f, 0);
    bool ok = true;
    for (int i = 0; i < frames && ok; ++i) {
        av_frame_make_writable(f);
        drawFrame(f, i, spec.framesPerSecond);
        f->pts = i;
        ok = avcodec_send_frame(v, f) == 0 && drain(v, out->videoPackets);
    }
    ok = ok && avcodec_send_frame(v, nullptr) == 0 && drain(v, out->videoPackets);
    av_frame_free(&f);
    out->video = avcodec_parameters_alloc();
    avcodec_parameters_from_context(out->video, v);
    out->videoBase = v->time_base;
    avcodec_free_context(&v);
    if (!ok) {
        error = "encoding the pictures failed";
        return nullptr;
    }
    if (!spec.sound) return out;
    // Sound: FFmpeg's own AAC encoder, a 440 Hz tone.
    const AVCodec* ac = avcodec_find_encoder(AV_CODEC_ID_AAC);
    AVCodecContext* a = ac ? avcodec_alloc_context3(ac) : nullptr;
    if (!a) return out;  // a silent movie then
    a->sample_rate = 44100;
    a->sample_fmt = AV_SAMPLE_FMT_FLTP;
    av_channel_layout_default(&a->ch_layout, 1);
    a->bit_rate = 64000;
    a->time_base = {1, a->sample_rate};
    a->flags |= AV_CODEC_FLAG_GLOBAL_HEADER | AV_CODEC_FLAG_BITEXACT;
    if (avcodec_open2(a, ac, nullptr) < 0) {
        avcodec_free_context(&a);
        return out;
    }
    AVFrame* s = av_frame_alloc();
    s->format = a->sample_fmt;
    s->nb_samples = a->frame_size;
    s->sample_rate = a->sample_rate;
    av_channel_layout_copy(&s->ch_layout, &a->ch_layout);
    av_frame_get_buffer(s, 0);
    const int64_t total = static_cast<int64_t>(spec.seconds * a->sample_rate);
    for (int64_t at = 0; at < total && ok; at += a->frame_size) {
        av_frame_make_writable(s);
        auto* samples = reinterpret_cast<float*>(s->data[0]);
        for (int i = 0; i < a->frame_size; ++i) samples[i] = 0.2f * std::sin(2 * M_PI * 440 * double(at + i) / a->sample_rate);
        s->pts = at;
        ok = avcodec_send_frame(a, s) == 0 && drain(a, out->audioPackets);
    }
    if (ok) ok = avcodec_send_frame(a, nullptr) == 0 && drain(a, out->audioPackets);
    av_frame_free(&s);
    out->audio = avcodec_parameters_alloc();
    avcodec_parameters_from_context(out->audio, a);
    out->audioBase = a->time_base;
    avcodec_free_context(&a);
    if (!ok) {
        for (auto* p : out->audioPackets) av_packet_free(&p);
        out->audioPackets.clear();
        avcodec_parameters_free(&out->audio);
    }
    return out;
}

std::string mux(const Encoded& enc, const std::string& format, std::string& error) {
    // Written to a file of its own: the MP4 muxer goes back to fill in its index.
    static std::atomic<int> serial{0};
    const auto path = std::filesystem::temp_directory_path() /
                      ("tamor-sim-movie-" + std::to_string(::getpid()) + "-" + std::to_string(serial++) + "." + format);
    AVFormatContext* ctx = nullptr;
    if (avformat_alloc_output_context2(&ctx, nullptr, format.c_str(), path.c_str()) < 0 || !ctx) {
        error = "no " + format + " muxer";
        return {};
    }
    ctx->flags |= AVFMT_FLAG_BITEXACT;
    AVStream* vs = avformat_new_stream(ctx, nullptr);
    avcodec_parameters_copy(vs->codecpar, enc.video);
    vs->time_base = enc.videoBase;
    AVStream* as = nullptr;
    if (enc.audio) {
        as = avformat_new_stream(ctx, nullptr);
        avcodec_parameters_copy(as->codecpar, enc.audio);
        as->time_base = enc.audioBase;
    }
    std::string bytes;
    bool ok = avio_open(&ctx->pb, path.c_str(), AVIO_FLAG_WRITE) >= 0 && avformat_write_header(ctx, nullptr) >= 0;
    // Interleaved by time, as players expect.
    std::size_t vi = 0, ai = 0;
    while (ok && (vi < enc.videoPackets.size() || ai < enc.audioPackets.size())) {
        bool takeVideo = ai >= enc.audioPackets.size() ||
                         (vi < enc.videoPackets.size() &&
                          av_compare_ts(enc.videoPackets[vi]->dts, enc.videoBase, enc.audioPackets[ai]->dts, enc.audioBase) <= 0);
        AVPacket* p = av_packet_clone(takeVideo ? enc.videoPackets[vi++] : enc.audioPackets[ai++]);
        // Each picture lasts one tick; without it the container cuts the last one short.
        if (takeVideo) p->duration = 1;
        // A stream has no header of its own: its key pictures carry the decoder's set-up.
        if (takeVideo && format == "mpegts" && (p->flags & AV_PKT_FLAG_KEY) && enc.video->extradata_size > 0) {
            AVPacket* withHeader = av_packet_alloc();
            av_new_packet(withHeader, enc.video->extradata_size + p->size);
            std::copy_n(enc.video->extradata, enc.video->extradata_size, withHeader->data);
            std::copy_n(p->data, p->size, withHeader->data + enc.video->extradata_size);
            av_packet_copy_props(withHeader, p);
            av_packet_free(&p);
            p = withHeader;
        }
        AVStream* st = takeVideo ? vs : as;
        av_packet_rescale_ts(p, takeVideo ? enc.videoBase : enc.audioBase, st->time_base);
        p->stream_index = st->index;
        ok = av_interleaved_write_frame(ctx, p) >= 0;
        av_packet_free(&p);
    }
    ok = ok && av_write_trailer(ctx) >= 0;
    if (ctx->pb) avio_closep(&ctx->pb);
    avformat_free_context(ctx);
    if (ok) {
        std::ifstream in(path, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        bytes = s.str();
    } else {
        error = "writing the " + format + " movie failed";
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    return bytes;
}

}  // namespace

std::string sampleMovie(const MovieSpec& spec, const std::string& format, std::string* error) {
    static std::mutex mutex;
    static std::map<std::string, std::string> made;
    const std::string key = std::to_string(spec.width) + "x" + std::to_string(spec.height) + "@" +
                            std::to_string(spec.framesPerSecond) + "/" + std::to_string(spec.seconds) +
                            (spec.sound ? "s" : "") + "." + format;
    std::lock_guard lock(mutex);
    if (auto it = made.find(key); it != made.end()) return it->second;
    std::string why;
    auto enc = encode(spec, why);
    std::string bytes = enc ? mux(*enc, format, why) : std::string();
    if (bytes.empty()) {
        if (error) *error = why;
        return {};
    }
    made[key] = bytes;
    return bytes;
}

void serveMovieFile(const std::string& name, int quality, const std::string& ext, httplib::Response& res) {
    MovieSpec spec;
    spec.height = std::clamp(quality, 120, 1080) / 2 * 2;
    spec.width = (spec.height * 16 / 9 + 1) / 2 * 2;
    if (ext == "m3u8") {
        char duration[32];
        std::snprintf(duration, sizeof duration, "%.3f", spec.seconds);
        std::string playlist = "#EXTM3U\n#EXT-X-VERSION:3\n#EXT-X-TARGETDURATION:" +
                               std::to_string(static_cast<int>(std::ceil(spec.seconds))) +
                               "\n#EXT-X-MEDIA-SEQUENCE:0\n#EXT-X-PLAYLIST-TYPE:VOD\n#EXTINF:" + duration + ",\n" + name +
                               ".ts\n#EXT-X-ENDLIST\n";
        res.set_content(playlist, "application/vnd.apple.mpegurl");
        return;
    }
    std::string error;
    std::string bytes = sampleMovie(spec, ext == "ts" ? "mpegts" : "mp4", &error);
    if (bytes.empty()) {
        res.status = 500;
        res.set_content(error, "text/plain");
        return;
    }
    res.set_content(bytes, ext == "ts" ? "video/mp2t" : "video/mp4");
}

}  // namespace sim
