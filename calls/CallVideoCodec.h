#pragma once
// The call's video codec: Sorenson H.263 (FLV1) through libavcodec. The encoder takes camera
// pictures and gives video message bodies (the FLV frame byte, then the packet); the decoder
// takes the bodies' payloads and gives pictures for the renderer. Each side is used by one
// thread at a time: the encoder on the capture queue, the decoder on the receive thread.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "calls/CallVideoFrame.h"
#include "platform/media/Camera.h"

struct AVCodecContext;
struct AVFrame;
struct AVPacket;

// An opened FLV1 codec context with the one picture and the one packet record it works with.
struct FlvCodec {
    FlvCodec() = default;
    ~FlvCodec() { close(); }
    FlvCodec(const FlvCodec&) = delete;
    FlvCodec& operator=(const FlvCodec&) = delete;
    // Opens the context (which it then owns, also on failure) and allocates the records.
    bool open(AVCodecContext* c);
    void close();

    AVCodecContext* context = nullptr;
    AVFrame* picture = nullptr;
    AVPacket* packet = nullptr;
};

class CallVideoEncoder {
public:
    static constexpr int kBitRate = 100000;
    static constexpr int kFrameRate = 15;
    static constexpr int kGopSize = 200;
    static constexpr std::uint8_t kKeyFrame = 0x12;    // FLV key frame, Sorenson H.263
    static constexpr std::uint8_t kInterFrame = 0x22;  // FLV inter frame, Sorenson H.263
    static constexpr std::size_t kPacketLimit = 60000;

    // width x height: 288 x 352 (portrait), or 144 x 192 on the older system.
    CallVideoEncoder(int width, int height);
    CallVideoEncoder(const CallVideoEncoder&) = delete;
    CallVideoEncoder& operator=(const CallVideoEncoder&) = delete;

    bool isOpen() const { return codec_.context != nullptr; }
    int width() const { return width_; }
    int height() const { return height_; }

    // Encodes one camera picture into a video message body no longer than bodyLimit. Empty
    // when the picture is dropped: another size than the encoder's, an encoder error, no packet
    // yet, or a packet too big to send.
    std::vector<std::uint8_t> encode(const media::CameraFrame& frame, std::size_t bodyLimit);

    // The time stamp of the last encoded picture. It keeps rising for the encoder's life, over
    // every call of the process: the encoder is opened once, and a stream restarting at 1
    // would look to it like time running backwards.
    std::int64_t lastTimestamp() const { return pts_; }

private:
    int width_;
    int height_;
    FlvCodec codec_;
    std::int64_t pts_ = 0;
};

class CallVideoDecoder {
public:
    CallVideoDecoder();
    CallVideoDecoder(const CallVideoDecoder&) = delete;
    CallVideoDecoder& operator=(const CallVideoDecoder&) = delete;

    bool isOpen() const { return codec_.context != nullptr; }

    // Decodes the payload of one video message (the body after its frame byte). Null when
    // no picture came out of it.
    std::shared_ptr<CallVideoFrame> decode(const std::uint8_t* data, std::size_t size);

private:
    FlvCodec codec_;
    std::vector<std::uint8_t> padded_;
};
