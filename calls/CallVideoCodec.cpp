#include "calls/CallVideoCodec.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavutil/frame.h>
#include <libavutil/opt.h>
}

#include <algorithm>
#include <cstring>

#include "platform/core/Log.h"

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
    if (avcodec_open2(c, codec, nullptr) < 0) {
        core::logError("call video: the FLV1 encoder did not open");
        avcodec_free_context(&c);
        return;
    }
    picture_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!picture_ || !packet_) {
        avcodec_free_context(&c);
        return;
    }
    picture_->format = AV_PIX_FMT_YUV420P;
    picture_->width = width;
    picture_->height = height;
    if (av_frame_get_buffer(picture_, 0) < 0) {
        avcodec_free_context(&c);
        return;
    }
    context_ = c;
}

CallVideoEncoder::~CallVideoEncoder() {
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&context_);
}

std::vector<std::uint8_t> CallVideoEncoder::encode(const media::CameraFrame& frame, std::size_t bodyLimit) {
    std::vector<std::uint8_t> body;
    if (!context_ || frame.width != width_ || frame.height != height_ || !frame.luma || !frame.chroma ||
        frame.lumaStride < width_ || frame.chromaStride < width_)
        return body;
    if (av_frame_make_writable(picture_) < 0) return body;

    // Row by row with each plane's stride: cameras pad their rows.
    for (int y = 0; y < height_; ++y)
        std::memcpy(picture_->data[0] + static_cast<std::ptrdiff_t>(y) * picture_->linesize[0],
                    frame.luma + static_cast<std::ptrdiff_t>(y) * frame.lumaStride, static_cast<std::size_t>(width_));
    for (int y = 0; y < height_ / 2; ++y) {
        const std::uint8_t* src = frame.chroma + static_cast<std::ptrdiff_t>(y) * frame.chromaStride;
        std::uint8_t* u = picture_->data[1] + static_cast<std::ptrdiff_t>(y) * picture_->linesize[1];
        std::uint8_t* v = picture_->data[2] + static_cast<std::ptrdiff_t>(y) * picture_->linesize[2];
        for (int x = 0; x < width_ / 2; ++x) {
            u[x] = src[2 * x];
            v[x] = src[2 * x + 1];
        }
    }
    picture_->pts = ++pts_;

    if (avcodec_send_frame(context_, picture_) < 0) return body;
    if (avcodec_receive_packet(context_, packet_) < 0) return body;
    const auto size = static_cast<std::size_t>(packet_->size);
    if (size > 0 && size <= kPacketLimit && size + 1 <= bodyLimit) {
        body.reserve(size + 1);
        body.push_back((packet_->flags & AV_PKT_FLAG_KEY) ? kKeyFrame : kInterFrame);
        body.insert(body.end(), packet_->data, packet_->data + size);
    } else if (size > 0) {
        core::logError("call video: an encoded picture too big to send was dropped");
    }
    av_packet_unref(packet_);
    return body;
}

CallVideoDecoder::CallVideoDecoder() {
    const AVCodec* codec = avcodec_find_decoder(AV_CODEC_ID_FLV1);
    if (!codec) {
        core::logError("call video: no FLV1 decoder in libavcodec");
        return;
    }
    AVCodecContext* c = avcodec_alloc_context3(codec);
    if (!c) return;
    if (avcodec_open2(c, codec, nullptr) < 0) {
        avcodec_free_context(&c);
        return;
    }
    picture_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!picture_ || !packet_) {
        avcodec_free_context(&c);
        return;
    }
    context_ = c;
}

CallVideoDecoder::~CallVideoDecoder() {
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&context_);
}

std::shared_ptr<CallVideoFrame> CallVideoDecoder::decode(const std::uint8_t* data, std::size_t size) {
    if (!context_ || !data || size == 0 || size > static_cast<std::size_t>(INT32_MAX) - AV_INPUT_BUFFER_PADDING_SIZE)
        return nullptr;
    // The decoder reads past the end of its input by up to the library's padding.
    padded_.assign(size + AV_INPUT_BUFFER_PADDING_SIZE, 0);
    std::memcpy(padded_.data(), data, size);
    packet_->data = padded_.data();
    packet_->size = static_cast<int>(size);
    const int sent = avcodec_send_packet(context_, packet_);
    packet_->data = nullptr;
    packet_->size = 0;
    if (sent < 0) return nullptr;
    if (avcodec_receive_frame(context_, picture_) < 0) return nullptr;

    std::shared_ptr<CallVideoFrame> out;
    const int w = picture_->width, h = picture_->height;
    if (w > 0 && h > 0 && picture_->data[0] && picture_->data[1] && picture_->data[2]) {
        out = std::make_shared<CallVideoFrame>();
        out->width = w;
        out->height = h;
        out->data.resize(static_cast<std::size_t>(w) * h * 4);
        std::uint8_t* dst = out->data.data();
        for (int r = 0; r < h; ++r) {
            const std::uint8_t* y = picture_->data[0] + static_cast<std::ptrdiff_t>(r) * picture_->linesize[0];
            const std::uint8_t* u = picture_->data[1] + static_cast<std::ptrdiff_t>(r / 2) * picture_->linesize[1];
            const std::uint8_t* v = picture_->data[2] + static_cast<std::ptrdiff_t>(r / 2) * picture_->linesize[2];
            for (int c = 0; c < w; ++c) {
                *dst++ = y[c];
                *dst++ = u[c / 2];
                *dst++ = v[c / 2];
                *dst++ = 255;
            }
        }
    }
    av_frame_unref(picture_);
    return out;
}
