#include "calls/CallVideoCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

bool FlvCodec::open(AVCodecContext* c) {
    close();
    if (!c) return false;
    if (avcodec_open2(c, c->codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return false;
    }
    context = c;
    picture = av_frame_alloc();
    packet = av_packet_alloc();
    if (!picture || !packet) close();
    return context != nullptr;
}

void FlvCodec::close() {
    av_packet_free(&packet);
    av_frame_free(&picture);
    avcodec_free_context(&context);
}

CallVideoEncoder::CallVideoEncoder(int width, int height) : width_(width), height_(height) {
    const AVCodec* codec = avcodec_find_encoder(AV_CODEC_ID_FLV1);
    if (!codec) {
        core::logError("call video: no FLV1 encoder in libavcodec");
        return;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return;
    c->bit_rate = kBitRate;
    c->mb_decision = FF_MB_DECISION_SIMPLE;
    c->time_base = {1, kFrameRate};
    c->framerate = {kFrameRate, 1};
    c->width = width;
    c->height = height;
    c->gop_size = kGopSize;
    c->pix_fmt = AV_PIX_FMT_YUV420P;
    // The motion estimation method is a private option of the encoder now.
    av_opt_set(c->priv_data, "motion_est", "epzs", 0);
    if (!codec_.open(c)) {
        core::logError("call video: the FLV1 encoder did not open");
        return;
    }
    AVFrame* picture = codec_.picture;
    picture->format = AV_PIX_FMT_YUV420P;
    picture->width = width;
    picture->height = height;
    if (av_frame_get_buffer(picture, 0) < 0) codec_.close();
}

std::vector<std::uint8_t> CallVideoEncoder::encode(const media::CameraFrame& frame, std::size_t bodyLimit) {
    std::vector<std::uint8_t> body;
    if (!codec_.context || frame.width != width_ || frame.height != height_ || !frame.luma || !frame.chroma ||
        frame.lumaStride < width_ || frame.chromaStride < width_)
        return body;
    AVFrame* picture = codec_.picture;
    AVPacket* packet = codec_.packet;
    if (av_frame_make_writable(picture) < 0) return body;

    // Row by row with each plane's stride: cameras pad their rows.
    for (int y = 0; y < height_; ++y)
        std::memcpy(picture->data[0] + static_cast<std::ptrdiff_t>(y) * picture->linesize[0],
                    frame.luma + static_cast<std::ptrdiff_t>(y) * frame.lumaStride, static_cast<std::size_t>(width_));
    for (int y = 0; y < height_ / 2; ++y) {
        const std::uint8_t* src = frame.chroma + static_cast<std::ptrdiff_t>(y) * frame.chromaStride;
        std::uint8_t* u = picture->data[1] + static_cast<std::ptrdiff_t>(y) * picture->linesize[1];
        std::uint8_t* v = picture->data[2] + static_cast<std::ptrdiff_t>(y) * picture->linesize[2];
        for (int x = 0; x < width_ / 2; ++x) {
            u[x] = src[2 * x];
            v[x] = src[2 * x + 1];
        }
    }
    picture->pts = ++pts_;

    if (avcodec_send_frame(codec_.context, picture) < 0) return body;
    if (avcodec_receive_packet(codec_.context, packet) < 0) return body;
    const auto size = static_cast<std::size_t>(packet->size);
    if (size > 0 && size <= kPacketLimit && size + 1 <= bodyLimit) {
        body.reserve(size + 1);
        body.push_back((packet->flags & AV_PKT_FLAG_KEY) ? kKeyFrame : kInterFrame);
        body.insert(body.end(), packet->data, packet->data + size);
    } else if (size > 0) {
        core::logError("call video: an encoded picture too big to send was dropped");
    }
    av_packet_unref(packet);
    return body;
}

CallVideoDecoder::CallVideoDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    if (!codec) {
        core::logError("call video: no FLV1 decoder in libavcodec");
        return;
    }
    if (!codec_.open(avcodec_alloc_context3(codec))) core::logError("call video: the FLV1 decoder did not open");
}

std::shared_ptr<CallVideoFrame> CallVideoDecoder::decode(const std::uint8_t* data, std::size_t size) {
    if (!codec_.context || !data || size == 0 || size > static_cast<std::size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return nullptr;
    // The decoder reads past the end of its input by up to the library's padding.
    AVFrame* picture = codec_.picture;
    AVPacket* packet = codec_.packet;
    padded_.assign(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded_.data(), data, size);
    packet->data = padded_.data();
    packet->size = static_cast<int>(size);
    const int sent = avcodec_send_packet(codec_.context, packet);
    packet->data = nullptr;
    packet->size = 0;
    if (sent < 0) return nullptr;
    if (avcodec_receive_frame(codec_.context, picture) < 0) return nullptr;

    std::shared_ptr<CallVideoFrame> out;
    const int w = picture->width, h = picture->height;
    if (w > 0 && h > 0 && picture->data[0] && picture->data[1] && picture->data[2]) {
        out = std::make_shared<CallVideoFrame>();
        out->width = w;
        out->height = h;
        out->data.resize(static_cast<std::size_t>(w) * h * 4);
        std::uint8_t* dst = out->data.data();
        for (int r = 0; r < h; ++r) {
            const std::uint8_t* y = picture->data[0] + static_cast<std::ptrdiff_t>(r) * picture->linesize[0];
            const std::uint8_t* u = picture->data[1] + static_cast<std::ptrdiff_t>(r / 2) * picture->linesize[1];
            const std::uint8_t* v = picture->data[2] + static_cast<std::ptrdiff_t>(r / 2) * picture->linesize[2];
            for (int c = 0; c < w; ++c) {
                *dst++ = y[c];
                *dst++ = u[c / 2];
                *dst++ = v[c / 2];
                *dst++ = 255;
            }
        }
    }
    av_frame_unref(picture);
    return out;
}
