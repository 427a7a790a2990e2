#include "SDK/transport/TamorImage.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace {

// Every decoder is fed bytes from the network: dimensions are bounded before anything is
// allocated for them.
constexpr long kMaxPixels = gfx::codec::kMaxPixels;

bool sizeAcceptable(long w, long h) { return w > 0 && h > 0 && w <= 65535 && h <= 65535 && w * h <= kMaxPixels; }

std::uint32_t premultiplied(std::uint8_t r, std::uint8_t g, std::uint8_t b, std::uint8_t a) {
    auto mul = [a](std::uint8_t c) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    return (static_cast<std::uint32_t>(a) << 24) | (mul(r) << 16) | (mul(g) << 8) | mul(b);
}

TamorImagePtr decodePNG(const std::string& bytes) {
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return nullptr;
    if (!sizeAcceptable(image.width, image.height)) {
        png_image_free(&image);
        return nullptr;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<std::uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return nullptr;
    }
    auto out = std::make_shared<TamorImage>();
    out->width = static_cast<int>(image.width);
    out->height = static_cast<int>(image.height);
    out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
    for (std::size_t i = 0; i < out->pixels.size(); ++i)
        out->pixels[i] = premultiplied(rgba[i * 4], rgba[i * 4 + 1], rgba[i * 4 + 2], rgba[i * 4 + 3]);
    return out;
}

struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
};

void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegError*>(info->err)->jump, 1); }
void jpegQuiet(j_common_ptr, int) {}

TamorImagePtr decodeJPEG(const std::string& bytes, int minWidth = 0, int minHeight = 0) {
    jpeg_decompress_struct info;
    JpegError error;
    info.err = jpeg_std_error(&error.mgr);
    error.mgr.error_exit = jpegFail;
    error.mgr.emit_message = jpegQuiet;
    // Locals that must survive a longjmp live in this holder.
    auto out = std::make_shared<TamorImage>();
    if (setjmp(error.jump)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size());
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || !sizeAcceptable(info.image_width, info.image_height)) {
        jpeg_destroy_decompress(&info);
        return nullptr;
    }
    info.out_color_space = JCS_EXT_BGRA;
    if (minWidth > 0 || minHeight > 0) {
        info.scale_num = 1;
        info.scale_denom = static_cast<unsigned>(TamorImage::scaleDenominatorFitting(
            static_cast<int>(info.image_width), static_cast<int>(info.image_height), minWidth, minHeight));
    }
    jpeg_start_decompress(&info);
    out->width = static_cast<int>(info.output_width);
    out->height = static_cast<int>(info.output_height);
    out->pixels.resize(static_cast<std::size_t>(out->width) * out->height);
    while (info.output_scanline < info.output_height) {
        auto* dest = reinterpret_cast<JSAMPROW>(out->pixels.data() + static_cast<std::size_t>(info.output_scanline) * out->width);
        jpeg_read_scanlines(&info, &dest, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    for (auto& p : out->pixels) p |= 0xFF000000u;  // BGRA in memory is native ARGB on little-endian machines
    return out;
}

struct GifSource {
    const std::string* bytes;
    std::size_t offset = 0;
};

int gifRead(GifFileType* gif, GifByteType* buffer, int length) {
    auto* src = static_cast<GifSource*>(gif->UserData);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(length), src->bytes->size() - src->offset);
    std::memcpy(buffer, src->bytes->data() + src->offset, n);
    src->offset += n;
    return static_cast<int>(n);
}

struct GifCloser {
    GifFileType* gif;
    ~GifCloser() {
        int error = 0;
        DGifCloseFile(gif, &error);
    }
};

// The rows of a frame in the order an interlaced one stores them: every 8th from 0, every 8th
// from 4, every 4th from 2, every 2nd from 1.
std::vector<int> gifRowOrder(int height, bool interlaced) {
    std::vector<int> rows;
    rows.reserve(static_cast<std::size_t>(height));
    if (!interlaced) {
        for (int y = 0; y < height; ++y) rows.push_back(y);
        return rows;
    }
    constexpr int kStart[] = {0, 4, 2, 1}, kStep[] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass)
        for (int y = kStart[pass]; y < height; y += kStep[pass]) rows.push_back(y);
    return rows;
}

// Only the first frame is ever shown, so only it is decoded: the records are read one by one
// and reading stops once its last row is in. The screen and the frame are sized before a
// pixel is allocated, and the frame is decoded a row at a time onto the screen, so a file of
// many large frames costs what its first frame costs.
TamorImagePtr decodeGIF(const std::string& bytes) {
    GifSource source{&bytes};
    int error = 0;
    GifFileType* gif = DGifOpen(&source, gifRead, &error);
    if (!gif) return nullptr;
    GifCloser closer{gif};
    if (!sizeAcceptable(gif->SWidth, gif->SHeight)) return nullptr;
    int transparent = -1;
    for (;;) {
        GifRecordType type = UNDEFINED_RECORD_TYPE;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return nullptr;
        if (type == TERMINATE_RECORD_TYPE) return nullptr;  // not one frame
        if (type == EXTENSION_RECORD_TYPE) {
            int code = 0;
            GifByteType* block = nullptr;
            if (DGifGetExtension(gif, &code, &block) != GIF_OK) return nullptr;
            GraphicsControlBlock gcb;
            if (code == GRAPHICS_EXT_FUNC_CODE && block && DGifExtensionToGCB(block[0], block + 1, &gcb) == GIF_OK)
                transparent = gcb.TransparentColor;
            while (block)
                if (DGifGetExtensionNext(gif, &block) != GIF_OK) return nullptr;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) return nullptr;
        if (DGifGetImageDesc(gif) != GIF_OK) return nullptr;
        const GifImageDesc& d = gif->Image;
        if (!sizeAcceptable(d.Width, d.Height) || d.Left < 0 || d.Top < 0) return nullptr;
        const ColorMapObject* map = d.ColorMap ? d.ColorMap : gif->SColorMap;
        if (!map) return nullptr;

        auto out = std::make_shared<TamorImage>();
        out->width = gif->SWidth;
        out->height = gif->SHeight;
        out->pixels.assign(static_cast<std::size_t>(out->width) * out->height, 0);
        std::vector<GifPixelType> row(static_cast<std::size_t>(d.Width));
        for (int y : gifRowOrder(d.Height, d.Interlace)) {
            if (DGifGetLine(gif, row.data(), d.Width) != GIF_OK) return nullptr;
            const long py = static_cast<long>(d.Top) + y;
            if (py >= out->height) continue;  // rows below the screen are read and dropped
            std::uint32_t* dest = out->pixels.data() + static_cast<std::size_t>(py) * out->width;
            const int visible = static_cast<int>(std::min<long>(d.Width, static_cast<long>(out->width) - d.Left));
            for (int x = 0; x < visible; ++x) {
                const int index = row[static_cast<std::size_t>(x)];
                if (index == transparent || index >= map->ColorCount) continue;
                const GifColorType& c = map->Colors[index];
                dest[d.Left + x] = premultiplied(c.Red, c.Green, c.Blue, 255);
            }
        }
        return out;
    }
}

}  // namespace

int TamorImage::scaleDenominatorFitting(int width, int height, int minWidth, int minHeight) {
    for (int denom : {8, 4, 2}) {
        // libjpeg rounds a scaled side up.
        const int w = (width + denom - 1) / denom, h = (height + denom - 1) / denom;
        if (w >= minWidth && h >= minHeight) return denom;
    }
    return 1;
}

std::shared_ptr<TamorImage> TamorImage::imageWithDataFitting(const std::string& bytes, int minWidth, int minHeight) {
    if (bytes.size() > kMaxBytes) return nullptr;
    if (bytes.size() >= 2 && std::memcmp(bytes.data(), "\xFF\xD8", 2) == 0)
        return decodeJPEG(bytes, std::max(1, minWidth), std::max(1, minHeight));
    return imageWithData(bytes);
}

std::shared_ptr<TamorImage> TamorImage::imageWithData(const std::string& bytes) {
    if (bytes.size() > kMaxBytes) return nullptr;
    auto starts = [&](const char* magic, std::size_t n) { return bytes.size() >= n && std::memcmp(bytes.data(), magic, n) == 0; };
    if (starts("\x89PNG", 4)) return decodePNG(bytes);
    if (starts("\xFF\xD8", 2)) return decodeJPEG(bytes);
    if (starts("GIF8", 4)) return decodeGIF(bytes);
    return nullptr;
}
