#include "platform/gfx/ImageCodec.h"

#include <cairo.h>
#include <jpeglib.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <vector>

namespace gfx::codec {
namespace {

struct ReadCursor {
    std::string_view bytes;
    std::size_t at = 0;
};

cairo_status_t readChunk(void* closure, unsigned char* data, unsigned int length) {
    auto* c = static_cast<ReadCursor*>(closure);
    if (c->bytes.size() - c->at < length) return CAIRO_STATUS_READ_ERROR;
    std::memcpy(data, c->bytes.data() + c->at, length);
    c->at += length;
    return CAIRO_STATUS_SUCCESS;
}

cairo_status_t writeChunk(void* closure, const unsigned char* data, unsigned int length) {
    static_cast<std::string*>(closure)->append(reinterpret_cast<const char*>(data), length);
    return CAIRO_STATUS_SUCCESS;
}

std::uint32_t bigEndian32(const unsigned char* p) {
    return (std::uint32_t(p[0]) << 24) | (std::uint32_t(p[1]) << 16) | (std::uint32_t(p[2]) << 8) | p[3];
}

// libjpeg reports fatal errors through a callback that must not return: jump back out.
struct JpegError {
    jpeg_error_mgr mgr;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

void jpegFail(j_common_ptr info) {
    auto* err = reinterpret_cast<JpegError*>(info->err);
    (*info->err->format_message)(info, err->message);
    std::longjmp(err->jump, 1);
}

void jpegQuiet(j_common_ptr, int) {}

// Errors jump back to the caller's setjmp; warnings are dropped.
jpeg_error_mgr* jumpingErrors(JpegError& err) {
    jpeg_std_error(&err.mgr);
    err.mgr.error_exit = jpegFail;
    err.mgr.emit_message = jpegQuiet;
    return &err.mgr;
}

unsigned char clampByte(int v) { return static_cast<unsigned char>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Kept free of objects with destructors: a longjmp out of libjpeg skips them.
// The smallest of 1/8, 1/4, 1/2 and whole whose size still covers minWidth x minHeight.
unsigned scaleDenominatorFitting(unsigned width, unsigned height, int minWidth, int minHeight) {
    unsigned denominator = 1;
    for (unsigned d : {8u, 4u, 2u}) {
        if (long((width + d - 1) / d) >= minWidth && long((height + d - 1) / d) >= minHeight) {
            denominator = d;
            break;
        }
    }
    return denominator;
}

bool decompressJpeg(std::string_view bytes, std::vector<unsigned char>& rows, int& width, int& height,
                    int& components, bool& cmyk, bool& inverted, char* message, int minWidth = 0, int minHeight = 0) {
    jpeg_decompress_struct info;
    JpegError err;
    info.err = jumpingErrors(err);
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, sizeof err.message);
        jpeg_destroy_decompress(&info);
        return false;
    }
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<unsigned long>(bytes.size()));
    jpeg_read_header(&info, TRUE);
    if (info.image_width == 0 || info.image_height == 0 || info.image_width > unsigned(kMaxSide) ||
        info.image_height > unsigned(kMaxSide)) {
        std::snprintf(message, JMSG_LENGTH_MAX, "JPEG of %ux%u pixels is out of bounds", info.image_width,
                      info.image_height);
        jpeg_destroy_decompress(&info);
        return false;
    }
    if (minWidth > 0 || minHeight > 0) {
        if (long(info.image_width) * long(info.image_height) > kMaxPixels) {
            std::snprintf(message, JMSG_LENGTH_MAX, "JPEG of %ux%u pixels is out of bounds", info.image_width,
                          info.image_height);
            jpeg_destroy_decompress(&info);
            return false;
        }
        info.scale_num = 1;
        info.scale_denom = scaleDenominatorFitting(info.image_width, info.image_height, minWidth, minHeight);
    }
    cmyk = info.jpeg_color_space == JCS_CMYK || info.jpeg_color_space == JCS_YCCK;
    inverted = info.saw_Adobe_marker;
    info.out_color_space = cmyk ? JCS_CMYK : JCS_EXT_BGRX;
    jpeg_start_decompress(&info);
    width = static_cast<int>(info.output_width);
    height = static_cast<int>(info.output_height);
    components = info.output_components;
    std::size_t stride = std::size_t(width) * std::size_t(components);
    rows.resize(stride * std::size_t(height));
    while (info.output_scanline < info.output_height) {
        JSAMPROW row = rows.data() + stride * info.output_scanline;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

bool compressJpeg(const std::vector<unsigned char>& rgb, int width, int height, int quality, unsigned char*& out,
                  unsigned long& outSize, char* message) {
    jpeg_compress_struct info;
    JpegError err;
    info.err = jumpingErrors(err);
    if (setjmp(err.jump)) {
        std::memcpy(message, err.message, sizeof err.message);
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, &out, &outSize);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        auto row = const_cast<JSAMPROW>(rgb.data() + std::size_t(info.next_scanline) * std::size_t(width) * 3);
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

}  // namespace

cairo_surface_t* decodePNG(std::string_view bytes, std::string& error) {
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (bytes.size() < 24 || std::memcmp(bytes.data(), kSignature, 8) != 0 || bytes.substr(12, 4) != "IHDR") {
        error = "not a PNG file";
        return nullptr;
    }
    auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
    std::uint32_t w = bigEndian32(header + 16), h = bigEndian32(header + 20);
    if (w == 0 || h == 0 || w > std::uint32_t(kMaxSide) || h > std::uint32_t(kMaxSide)) {
        error = "PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is out of bounds";
        return nullptr;
    }
    ReadCursor cursor{bytes};
    cairo_surface_t* s = cairo_image_surface_create_from_png_stream(readChunk, &cursor);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = std::string("PNG decoding failed: ") + cairo_status_to_string(cairo_surface_status(s));
        cairo_surface_destroy(s);
        return nullptr;
    }
    if (cairo_image_surface_get_format(s) != CAIRO_FORMAT_ARGB32) {
        // Opaque, grey or 16-bit sources come back in other formats: bring them to ours.
        cairo_surface_t* argb = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(w), int(h));
        cairo_t* cr = cairo_create(argb);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_set_operator(cr, CAIRO_OPERATOR_SOURCE);
        cairo_paint(cr);
        cairo_destroy(cr);
        cairo_surface_destroy(s);
        s = argb;
    }
    return s;
}

namespace {

bool isJpeg(std::string_view bytes) {
    return bytes.size() >= 3 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8;
}

cairo_surface_t* decodeJpegScaled(std::string_view bytes, int minWidth, int minHeight, std::string& error) {
    if (!isJpeg(bytes)) {
        error = "not a JPEG file";
        return nullptr;
    }
    std::vector<unsigned char> rows;
    int width = 0, height = 0, components = 0;
    bool cmyk = false, inverted = false;
    char message[JMSG_LENGTH_MAX] = {};
    if (!decompressJpeg(bytes, rows, width, height, components, cmyk, inverted, message, minWidth, minHeight)) {
        error = std::string("JPEG decoding failed: ") + message;
        return nullptr;
    }
    cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    if (cairo_surface_status(s) != CAIRO_STATUS_SUCCESS) {
        error = "out of memory";
        cairo_surface_destroy(s);
        return nullptr;
    }
    cairo_surface_flush(s);
    unsigned char* dst = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < height; ++y) {
        const unsigned char* src = rows.data() + std::size_t(y) * std::size_t(width) * std::size_t(components);
        auto* out = reinterpret_cast<std::uint32_t*>(dst + std::size_t(y) * std::size_t(stride));
        for (int x = 0; x < width; ++x, src += components) {
            std::uint32_t r, g, b;
            if (cmyk) {
                int c = src[0], m = src[1], ye = src[2], k = src[3];
                if (!inverted) c = 255 - c, m = 255 - m, ye = 255 - ye, k = 255 - k;
                r = clampByte(c * k / 255), g = clampByte(m * k / 255), b = clampByte(ye * k / 255);
            } else {
                b = src[0], g = src[1], r = src[2];
            }
            out[x] = 0xFF000000u | (r << 16) | (g << 8) | b;
        }
    }
    cairo_surface_mark_dirty(s);
    return s;
}

}  // namespace

cairo_surface_t* decodeJPEG(std::string_view bytes, std::string& error) { return decodeJpegScaled(bytes, 0, 0, error); }

cairo_surface_t* decodeFitting(std::string_view bytes, int minWidth, int minHeight, std::string& error) {
    if (isJpeg(bytes)) return decodeJpegScaled(bytes, std::max(1, minWidth), std::max(1, minHeight), error);
    // PNG cannot be decoded smaller: its size is read from its header and bounded first.
    if (bytes.size() >= 24 && bytes.substr(12, 4) == "IHDR") {
        auto* header = reinterpret_cast<const unsigned char*>(bytes.data());
        const long w = bigEndian32(header + 16), h = bigEndian32(header + 20);
        if (w > kMaxPixels || h > kMaxPixels || w * h > kMaxPixels) {
            error = "PNG of " + std::to_string(w) + "x" + std::to_string(h) + " pixels is out of bounds";
            return nullptr;
        }
    }
    return decodePNG(bytes, error);
}

bool encodePNG(cairo_surface_t* surface, std::string& out, std::string& error) {
    cairo_status_t st = cairo_surface_write_to_png_stream(surface, writeChunk, &out);
    if (st != CAIRO_STATUS_SUCCESS) {
        error = std::string("PNG encoding failed: ") + cairo_status_to_string(st);
        out.clear();
        return false;
    }
    return true;
}

bool encodeJPEG(cairo_surface_t* surface, int quality, std::string& out, std::string& error) {
    int width = cairo_image_surface_get_width(surface), height = cairo_image_surface_get_height(surface);
    int stride = cairo_image_surface_get_stride(surface);
    const unsigned char* data = cairo_image_surface_get_data(surface);
    std::vector<unsigned char> rgb(std::size_t(width) * std::size_t(height) * 3);
    for (int y = 0; y < height; ++y) {
        auto* row = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride));
        unsigned char* o = rgb.data() + std::size_t(y) * std::size_t(width) * 3;
        for (int x = 0; x < width; ++x) {
            *o++ = static_cast<unsigned char>(row[x] >> 16);
            *o++ = static_cast<unsigned char>(row[x] >> 8);
            *o++ = static_cast<unsigned char>(row[x]);
        }
    }
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    char message[JMSG_LENGTH_MAX] = {};
    bool ok = compressJpeg(rgb, width, height, quality, buffer, size, message);
    if (ok) out.assign(reinterpret_cast<const char*>(buffer), size);
    else error = std::string("JPEG encoding failed: ") + message;
    std::free(buffer);
    return ok;
}

}  // namespace gfx::codec
