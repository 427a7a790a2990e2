// Pictures that would cost far more than they show: a GIF is decoded from its first frame alone,
// sizes are judged before pixels are allocated, and a picture longer than any real one is not
// read to its end.
#include <gtest/gtest.h>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

#include <chrono>
#include <cstring>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "SDK/transport/TamorImageRequestOperation.h"
#include "platform/core/RunLoop.h"
#include "sim/Simulator.h"

namespace {

struct Frame {
    int left, top, width, height;
    bool interlaced;
    std::vector<GifPixelType> pixels;  // rows top to bottom
};

int appendTo(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

// A GIF of the frames on a screen of the size given, palette: 0 black, 1 red, 2 green, 3 blue.
std::string gifOf(int width, int height, const std::vector<Frame>& frames) {
    std::string out;
    int error = 0;
    GifFileType* gif = EGifOpen(&out, appendTo, &error);
    GifColorType colours[4] = {{0, 0, 0}, {255, 0, 0}, {0, 255, 0}, {0, 0, 255}};
    ColorMapObject* map = GifMakeMapObject(4, colours);
    EXPECT_EQ(EGifPutScreenDesc(gif, width, height, 2, 0, map), GIF_OK);
    for (const Frame& f : frames) {
        EXPECT_EQ(EGifPutImageDesc(gif, f.left, f.top, f.width, f.height, f.interlaced, nullptr), GIF_OK);
        std::vector<int> rows;
        if (f.interlaced) {
            constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
            for (int pass = 0; pass < 4; ++pass)
                for (int y = kStart[pass]; y < f.height; y += kStep[pass]) rows.push_back(y);
        } else {
            for (int y = 0; y < f.height; ++y) rows.push_back(y);
        }
        for (int y : rows) {
            std::vector<GifPixelType> row(f.pixels.begin() + y * f.width, f.pixels.begin() + (y + 1) * f.width);
            EXPECT_EQ(EGifPutLine(gif, row.data(), f.width), GIF_OK);
        }
    }
    GifFreeMapObject(map);
    EGifCloseFile(gif, &error);
    return out;
}

Frame solidFrame(int left, int top, int width, int height, GifPixelType colour, bool interlaced = false) {
    return {left, top, width, height, interlaced, std::vector<GifPixelType>(static_cast<size_t>(width * height), colour)};
}

constexpr std::uint32_t kRed = 0xFFFF0000u, kGreen = 0xFF00FF00u, kBlue = 0xFF0000FFu, kBlack = 0xFF000000u;

// A GIF of a 1 x 1 screen whose only frame claims the size given, its data a mere start.
std::string gifFrameClaiming(std::uint16_t width, std::uint16_t height) {
    std::string out("GIF89a\x01\x00\x01\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00", 23);
    out += {static_cast<char>(width & 0xFF), static_cast<char>(width >> 8), static_cast<char>(height & 0xFF),
            static_cast<char>(height >> 8), '\x00', '\x02', '\x02', '\x4c', '\x01', '\x00', ';'};
    return out;
}

std::uint32_t pngCrc(const std::string& bytes, std::size_t from, std::size_t length) {
    std::uint32_t crc = 0xFFFFFFFFu;
    for (std::size_t i = from; i < from + length; ++i) {
        crc ^= static_cast<std::uint8_t>(bytes[i]);
        for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
    }
    return ~crc;
}

void putBigEndian(std::string& bytes, std::size_t at, std::uint32_t value, int size) {
    for (int i = 0; i < size; ++i) bytes[at + i] = static_cast<char>(value >> (8 * (size - 1 - i)));
}

// A valid 1 x 1 PNG whose header then claims the size given (its checksum mended).
std::string pngClaiming(std::uint32_t width, std::uint32_t height) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = image.height = 1;
    image.format = PNG_FORMAT_RGBA;
    std::uint8_t pixel[4] = {1, 2, 3, 255};
    png_alloc_size_t size = 0;
    png_image_write_to_memory(&image, nullptr, &size, 0, pixel, 0, nullptr);
    std::string out(size, '\0');
    png_image_write_to_memory(&image, out.data(), &size, 0, pixel, 0, nullptr);
    putBigEndian(out, 16, width, 4);
    putBigEndian(out, 20, height, 4);
    putBigEndian(out, 29, pngCrc(out, 12, 17), 4);
    return out;
}

// A valid 8 x 8 JPEG whose frame header then claims the size given.
std::string jpegClaiming(std::uint16_t width, std::uint16_t height) {
    jpeg_compress_struct info;
    jpeg_error_mgr err;
    info.err = jpeg_std_error(&err);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = info.image_height = 8;
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_start_compress(&info, TRUE);
    std::vector<JSAMPLE> row(24, 128);
    while (info.next_scanline < 8) {
        JSAMPROW r = row.data();
        jpeg_write_scanlines(&info, &r, 1);
    }
    jpeg_finish_compress(&info);
    std::string out(reinterpret_cast<char*>(buffer), size);
    free(buffer);
    jpeg_destroy_compress(&info);
    const std::size_t sof = out.find("\xFF\xC0");
    EXPECT_NE(sof, std::string::npos);
    putBigEndian(out, sof + 5, height, 2);
    putBigEndian(out, sof + 7, width, 2);
    return out;
}

// The resident set's peak since the last reset, in bytes; nullopt where it cannot be reset.
bool resetPeakMemory() { return static_cast<bool>(std::ofstream("/proc/self/clear_refs") << "5" << std::flush); }
std::optional<long> peakMemory() {
    std::ifstream status("/proc/self/status");
    for (std::string line; std::getline(status, line);)
        if (line.rfind("VmHWM:", 0) == 0) return std::stol(line.substr(6)) * 1024;
    return std::nullopt;
}

}  // namespace

TEST(TamorImage, AGifShowsItsFirstFrameAloneOnItsScreen) {
    // Two frames: only the first is drawn, where it stands, the rest of the screen clear.
    auto two = TamorImage::imageWithData(gifOf(4, 3, {solidFrame(1, 1, 2, 2, 1), solidFrame(0, 0, 4, 3, 2)}));
    ASSERT_TRUE(two);
    EXPECT_EQ(two->width, 4);
    EXPECT_EQ(two->height, 3);
    EXPECT_EQ(two->pixels, (std::vector<std::uint32_t>{0, 0, 0, 0, 0, kRed, kRed, 0, 0, kRed, kRed, 0}));

    // An interlaced frame's rows land in their places, not in the order they are stored.
    Frame rows = solidFrame(0, 0, 1, 10, 0, true);
    for (int y = 0; y < 10; ++y) rows.pixels[static_cast<size_t>(y)] = static_cast<GifPixelType>(y % 4);
    auto interlaced = TamorImage::imageWithData(gifOf(1, 10, {rows}));
    ASSERT_TRUE(interlaced);
    const std::uint32_t byRow[] = {kBlack, kRed, kGreen, kBlue};
    for (int y = 0; y < 10; ++y) EXPECT_EQ(interlaced->pixels[static_cast<size_t>(y)], byRow[y % 4]) << "row " << y;

    // A frame reaching past the screen is cut at its edge.
    auto past = TamorImage::imageWithData(gifOf(2, 2, {solidFrame(1, 1, 3, 3, 3)}));
    ASSERT_TRUE(past);
    EXPECT_EQ(past->pixels, (std::vector<std::uint32_t>{0, 0, 0, kBlue}));

    // A GIF without a frame, or whose first frame is cut short, shows nothing.
    EXPECT_FALSE(TamorImage::imageWithData(gifOf(2, 2, {})));
    const std::string whole = gifOf(40, 40, {solidFrame(0, 0, 40, 40, 1)});
    EXPECT_FALSE(TamorImage::imageWithData(whole.substr(0, whole.size() - 8)));
}

TEST(TamorImage, PicturesTooLargeAreRefusedBeforeTheirPixelsAreMade) {
    const std::pair<const char*, std::string> bombs[] = {
        {"a GIF screen of 65535 x 65535", gifOf(65535, 65535, {solidFrame(0, 0, 1, 1, 1)})},
        {"a GIF frame of 60000 x 60000", gifFrameClaiming(60000, 60000)},
        {"a PNG of 100000 x 100000", pngClaiming(100000, 100000)},
        {"a JPEG of 60000 x 60000", jpegClaiming(60000, 60000)},
        {"more bytes than any picture", "GIF89a" + std::string(TamorImage::kMaxBytes, '\0')},
    };
    for (const auto& [name, bytes] : bombs) {
        const auto start = std::chrono::steady_clock::now();
        EXPECT_FALSE(TamorImage::imageWithData(bytes)) << name;
        EXPECT_FALSE(TamorImage::imageWithDataFitting(bytes, 10, 10)) << name;
        EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << name;
    }
}

class HostilePictures : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(sim.start(error)) << error;
    }
    // Fetches one picture from the service; the operation's outcome.
    std::pair<TamorImagePtr, std::optional<net::Error>> fetch(std::int64_t* bytesRead = nullptr) {
        std::optional<std::pair<TamorImagePtr, std::optional<net::Error>>> outcome;
        auto op = TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
            net::Request(sim.baseUrl() + "/static/img/avatar/100x100.png"), nullptr,
            [&](const auto&, const auto&, const TamorImagePtr& image) { outcome.emplace(image, std::nullopt); },
            [&](const auto&, const auto&, const net::Error& e) { outcome.emplace(nullptr, e); });
        op->start();
        EXPECT_TRUE(core::RunLoop::main().runUntil([&] { return outcome.has_value(); }, 60));
        if (bytesRead) *bytesRead = op->totalBytesRead();
        return outcome.value_or(std::make_pair(nullptr, std::nullopt));
    }
    sim::Simulator sim;
};

TEST_F(HostilePictures, AGifOfAThousandFullFramesCostsItsFirstFrame) {
    ASSERT_FALSE(sim.control("hostile", {{"method", "image"}, {"gif_frames", 1000}, {"gif_side", 2000}}).contains("error"));
    const bool measured = resetPeakMemory();
    const auto before = peakMemory();
    const auto start = std::chrono::steady_clock::now();
    auto [image, error] = fetch();
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(image) << (error ? error->description() : "no image");
    EXPECT_EQ(image->width, 2000);
    EXPECT_EQ(image->height, 2000);
    EXPECT_EQ(image->pixels.front(), 0xFFC82828u);  // the palette's first colour
    // Every frame decoded would take 16 MB each and half a minute; the first alone is one
    // 16 MB screen and a fraction of a second (more under the sanitizers).
    EXPECT_LT(seconds, 10);
    const auto after = peakMemory();
    if (measured && before && after) {
        const long growth = *after - *before;
        std::printf("GIF of 1000 frames of 2000 x 2000: peak memory grew by %.1f MB, %.2f s\n", growth / 1048576.0, seconds);
        EXPECT_LT(growth, 256l << 20);
    }
}

TEST_F(HostilePictures, APictureLongerThanAnyRealOneIsNotReadToItsEnd) {
    // 64 MB announced: refused on the answer's head, before its body.
    ASSERT_FALSE(sim.control("hostile", {{"method", "image"}, {"size", 64 << 20}, {"content_type", "image/png"}})
                     .contains("error"));
    std::int64_t read = 0;
    auto [image, error] = fetch(&read);
    EXPECT_FALSE(image);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->code(), net::urlerr::DataLengthExceedsMaximum);
    EXPECT_LE(read, static_cast<std::int64_t>(TamorImage::kMaxBytes));

    // The ordinary picture after it still comes.
    auto [placeholder, none] = fetch();
    EXPECT_TRUE(placeholder) << (none ? none->description() : "");
}
