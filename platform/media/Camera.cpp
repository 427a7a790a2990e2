#include "platform/media/Camera.h"

#include <fcntl.h>
#include <linux/videodev2.h>
#include <pthread.h>
#include <sys/ioctl.h>
#include <unistd.h>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavdevice/avdevice.h>
#include <libavformat/avformat.h>
#include <libavutil/imgutils.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include "platform/core/Log.h"

namespace media {
namespace {

int padded(int bytes) { return (bytes + 63) / 64 * 64; }

std::string avError(int code) {
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    return text;
}

void prepareLibrary() {
    static std::once_flag once;
    std::call_once(once, [] {
        avdevice_register_all();
        av_log_set_level(AV_LOG_ERROR);
    });
}

// The machine's video capture nodes: /dev/video0 ... in number order, keeping only those that
// film (a webcam also shows metadata nodes, which do not).
std::vector<CameraSource> machineDevices() {
    std::vector<CameraSource> found;
    for (int n = 0; n < 64; ++n) {
        const std::string path = "/dev/video" + std::to_string(n);
        const int fd = ::open(path.c_str(), O_RDWR | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) continue;
        v4l2_capability cap{};
        const bool queried = ::ioctl(fd, VIDIOC_QUERYCAP, &cap) == 0;
        ::close(fd);
        if (!queried) continue;
        const std::uint32_t caps = (cap.capabilities & V4L2_CAP_DEVICE_CAPS) ? cap.device_caps : cap.capabilities;
        if (!(caps & V4L2_CAP_VIDEO_CAPTURE) || !(caps & (V4L2_CAP_STREAMING | V4L2_CAP_READWRITE))) continue;
        std::string card(reinterpret_cast<const char*>(cap.card), strnlen(reinterpret_cast<const char*>(cap.card), sizeof cap.card));
        found.push_back({"video4linux2", path, card.empty() ? path : card + " (" + path + ")"});
    }
    return found;
}

struct DeviceList {
    std::mutex mutex;
    std::optional<std::vector<CameraSource>> sources;  // empty until named or looked up
};

DeviceList& deviceList() {
    static DeviceList list;
    return list;
}

// Takes the part of the picture that has the shape of width x height (its middle), so the
// member is neither squeezed nor turned: a landscape webcam picture loses its sides.
struct Crop {
    int x = 0, y = 0, width = 0, height = 0;
};

Crop cropFor(int sourceWidth, int sourceHeight, int width, int height) {
    Crop c{0, 0, sourceWidth, sourceHeight};
    if (static_cast<long long>(sourceWidth) * height > static_cast<long long>(sourceHeight) * width) {
        c.width = std::max(2, static_cast<int>(static_cast<long long>(sourceHeight) * width / height) & ~1);
        c.x = ((sourceWidth - c.width) / 2) & ~1;
    } else {
        c.height = std::max(2, static_cast<int>(static_cast<long long>(sourceWidth) * height / width) & ~1);
        c.y = ((sourceHeight - c.height) / 2) & ~1;
    }
    return c;
}

}  // namespace

std::vector<CameraSource> Camera::devices() {
    auto& list = deviceList();
    std::lock_guard lock(list.mutex);
    if (!list.sources) {
        list.sources = machineDevices();
        if (list.sources->empty()) {
            core::logInfo("no camera on this machine: calls go without video");
        } else {
            std::string names;
            for (const auto& s : *list.sources) names += (names.empty() ? "" : ", ") + s.name;
            core::logInfo("cameras for calls: " + names);
        }
    }
    return *list.sources;
}

int Camera::deviceCount() { return static_cast<int>(devices().size()); }

void Camera::setDevices(std::vector<CameraSource> sources) {
    auto& list = deviceList();
    std::lock_guard lock(list.mutex);
    list.sources = std::move(sources);
}

void Camera::useMachineDevices() {
    auto& list = deviceList();
    std::lock_guard lock(list.mutex);
    list.sources.reset();
}

namespace {
CameraSource sourceOf(int device) {
    const auto all = Camera::devices();
    if (device < 0 || device >= static_cast<int>(all.size())) return {};
    return all[static_cast<std::size_t>(device)];
}
}  // namespace

Camera::Camera(int device, int width, int height, double fps, std::string queueLabel, FrameHandler handler)
    : device_(device),
      source_(sourceOf(device)),
      width_(std::max(2, width & ~1)),
      height_(std::max(2, height & ~1)),
      fps_(fps > 0 ? fps : 15),
      label_(std::move(queueLabel)),
      handler_(std::move(handler)),
      lumaStride_(padded(width_)),
      chromaStride_(padded(width_)),
      luma_(static_cast<std::size_t>(lumaStride_) * height_),
      chroma_(static_cast<std::size_t>(chromaStride_) * (height_ / 2)) {}

Camera::~Camera() { stop(); }

int Camera::interrupted(void* camera) { return static_cast<Camera*>(camera)->stopping_.load() ? 1 : 0; }

bool Camera::start() {
    std::lock_guard lock(mutex_);
    if (thread_.joinable()) return true;
    stopping_ = false;
    std::string error;
    if (!open(error)) {
        core::logError("camera: " + (source_.name.empty() ? std::string("no device ") + std::to_string(device_) : source_.name) +
                       ": " + error);
        close();
        return false;
    }
    running_ = true;
    try {
        thread_ = std::thread([this] { captureLoop(); });
    } catch (const std::system_error& e) {
        core::logError(std::string("camera: cannot start its thread: ") + e.what());
        running_ = false;
        close();
        return false;
    }
    return true;
}

bool Camera::open(std::string& error) {
    if (source_.format.empty()) {
        error = "no such device";
        return false;
    }
    prepareLibrary();
    const AVInputFormat* format = av_find_input_format(source_.format.c_str());
    if (!format) {
        error = "this FFmpeg has no input " + source_.format;
        return false;
    }
    live_ = source_.format != "lavfi";
    input_ = avformat_alloc_context();
    if (!input_) {
        error = "out of memory";
        return false;
    }
    // A blocked read returns once stop() is asked for.
    input_->interrupt_callback = {&Camera::interrupted, this};
    AVDictionary* options = nullptr;
    if (live_) {
        // The preset size in the sensor's landscape, at the rate the call asks for at least.
        const std::string size = std::to_string(std::max(width_, height_)) + "x" + std::to_string(std::min(width_, height_));
        av_dict_set(&options, "video_size", size.c_str(), 0);
        av_dict_set(&options, "framerate", std::to_string(static_cast<int>(fps_ + 0.999)).c_str(), 0);
    }
    int rc = avformat_open_input(&input_, source_.url.c_str(), format, &options);
    av_dict_free(&options);
    if (rc < 0) {
        input_ = nullptr;  // freed by the failed open
        error = avError(rc);
        return false;
    }
    stream_ = av_find_best_stream(input_, AVMEDIA_TYPE_VIDEO, -1, -1, nullptr, 0);
    if (stream_ < 0) {
        error = "no video in it";
        return false;
    }
    const AVCodecParameters* parameters = input_->streams[stream_]->codecpar;
    const AVCodec* codec = avcodec_find_decoder(parameters->codec_id);
    if (!codec) {
        error = std::string("no decoder for its ") + avcodec_get_name(parameters->codec_id) + " pictures";
        return false;
    }
    decoder_ = avcodec_alloc_context3(codec);
    if (!decoder_ || avcodec_parameters_to_context(decoder_, parameters) < 0 || (rc = avcodec_open2(decoder_, codec, nullptr)) < 0) {
        error = std::string("its ") + avcodec_get_name(parameters->codec_id) + " decoder did not open";
        return false;
    }
    picture_ = av_frame_alloc();
    packet_ = av_packet_alloc();
    if (!picture_ || !packet_) {
        error = "out of memory";
        return false;
    }
    return true;
}

void Camera::close() {
    if (scaler_) sws_freeContext(scaler_);
    scaler_ = nullptr;
    av_packet_free(&packet_);
    av_frame_free(&picture_);
    avcodec_free_context(&decoder_);
    if (input_) avformat_close_input(&input_);
    input_ = nullptr;
    stream_ = -1;
}

void Camera::stop() {
    std::lock_guard lock(mutex_);
    {
        std::lock_guard wakeLock(latestMutex_);
        stopping_ = true;
    }
    wake_.notify_all();
    if (thread_.joinable()) thread_.join();
    close();
    running_ = false;
}

bool Camera::waitUntil(std::chrono::steady_clock::time_point at) {
    std::unique_lock lock(latestMutex_);
    return !wake_.wait_until(lock, at, [this] { return stopping_.load(); });
}

void Camera::captureLoop() {
    ::pthread_setname_np(::pthread_self(), label_.substr(0, 15).c_str());
    const AVRational timeBase = input_->streams[stream_]->time_base;
    std::optional<std::int64_t> firstStamp;
    const auto begin = std::chrono::steady_clock::now();
    std::int64_t sequence = 0;
    bool reported = false;
    while (!stopping_) {
        int rc = av_read_frame(input_, packet_);
        if (rc == AVERROR(EAGAIN)) {
            if (!waitUntil(std::chrono::steady_clock::now() + std::chrono::milliseconds(5))) break;
            continue;
        }
        if (rc < 0) {
            if (!stopping_) core::logError("camera: " + source_.name + " stopped filming: " + avError(rc));
            break;
        }
        if (packet_->stream_index != stream_) {
            av_packet_unref(packet_);
            continue;
        }
        rc = avcodec_send_packet(decoder_, packet_);
        av_packet_unref(packet_);
        if (rc < 0 && rc != AVERROR(EAGAIN)) {
            if (!reported) core::logWarning("camera: a picture that does not decode was skipped: " + avError(rc));
            reported = true;
            continue;
        }
        while (!stopping_ && avcodec_receive_frame(decoder_, picture_) == 0) {
            if (!live_) {
                // A test source makes its pictures as fast as they are read: show each at its time.
                const std::int64_t stamp = picture_->best_effort_timestamp != AV_NOPTS_VALUE ? picture_->best_effort_timestamp : 0;
                if (!firstStamp) firstStamp = stamp;
                const double seconds = static_cast<double>(stamp - *firstStamp) * av_q2d(timeBase);
                const auto at = begin + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                            std::chrono::duration<double>(std::max(0.0, seconds)));
                if (!waitUntil(at)) break;
            }
            const bool converted = convert(picture_);
            av_frame_unref(picture_);
            if (!converted) continue;
            CameraFrame frame{width_, height_, luma_.data(), lumaStride_, chroma_.data(), chromaStride_, sequence++};
            if (handler_) handler_(frame);
            ++delivered_;
        }
    }
    running_ = false;
}

bool Camera::convert(const AVFrame* picture) {
    const auto format = static_cast<AVPixelFormat>(picture->format);
    const AVPixFmtDescriptor* desc = av_pix_fmt_desc_get(format);
    if (!desc || picture->width < 2 || picture->height < 2) return false;
    Crop crop{0, 0, picture->width, picture->height};
    const std::uint8_t* planes[4] = {picture->data[0], picture->data[1], picture->data[2], picture->data[3]};
    // Only plain pixel layouts can be cut by moving their plane pointers.
    if (!(desc->flags & (AV_PIX_FMT_FLAG_BITSTREAM | AV_PIX_FMT_FLAG_HWACCEL | AV_PIX_FMT_FLAG_PAL))) {
        crop = cropFor(picture->width, picture->height, width_, height_);
        for (int p = 0; p < 4 && planes[p]; ++p) {
            // Bytes from one pixel to the next in this plane: the step of its first component
            // (two for the luma of packed YUYV, whose chroma steps over pairs of pixels).
            int step = 0;
            for (int c = 0; c < desc->nb_components && step == 0; ++c)
                if (desc->comp[c].plane == p) step = desc->comp[c].step;
            const bool chromaPlane = (desc->flags & AV_PIX_FMT_FLAG_PLANAR) ? (p == 1 || p == 2) : false;
            const int x = chromaPlane ? crop.x >> desc->log2_chroma_w : crop.x;
            const int y = chromaPlane ? crop.y >> desc->log2_chroma_h : crop.y;
            planes[p] += static_cast<std::ptrdiff_t>(y) * picture->linesize[p] + static_cast<std::ptrdiff_t>(x) * step;
        }
    }
    scaler_ = sws_getCachedContext(scaler_, crop.width, crop.height, format, width_, height_, AV_PIX_FMT_NV12,
                                   SWS_BILINEAR, nullptr, nullptr, nullptr);
    if (!scaler_) return false;
    std::uint8_t* out[4] = {luma_.data(), chroma_.data(), nullptr, nullptr};
    const int outStrides[4] = {lumaStride_, chromaStride_, 0, 0};
    if (sws_scale(scaler_, planes, picture->linesize, 0, crop.height, out, outStrides) <= 0) return false;

    std::lock_guard lock(latestMutex_);
    latest_.resize(static_cast<std::size_t>(width_) * height_ * 3 / 2);
    for (int y = 0; y < height_; ++y)
        std::memcpy(latest_.data() + static_cast<std::size_t>(y) * width_, luma_.data() + static_cast<std::size_t>(y) * lumaStride_,
                    static_cast<std::size_t>(width_));
    std::uint8_t* chroma = latest_.data() + static_cast<std::size_t>(width_) * height_;
    for (int y = 0; y < height_ / 2; ++y)
        std::memcpy(chroma + static_cast<std::size_t>(y) * width_, chroma_.data() + static_cast<std::size_t>(y) * chromaStride_,
                    static_cast<std::size_t>(width_));
    return true;
}

bool Camera::copyLatestFrame(std::vector<std::uint8_t>& nv12) const {
    std::lock_guard lock(latestMutex_);
    if (latest_.empty()) return false;
    nv12 = latest_;
    return true;
}

}  // namespace media
