#include "sim/Png.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <functional>

namespace sim {
namespace {

void put32(std::string& out, std::uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data) {
    put32(out, static_cast<std::uint32_t>(data.size()));
    std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// Digits 0-9, 3 x 5 pixels, one row per entry, bit 2 the left column.
constexpr std::uint8_t kDigits[10][5] = {
    {7, 5, 5, 5, 7}, {2, 6, 2, 2, 7}, {7, 1, 7, 4, 7}, {7, 1, 7, 1, 7}, {5, 5, 7, 1, 1},
    {7, 4, 7, 1, 7}, {7, 4, 7, 5, 7}, {7, 1, 2, 2, 2}, {7, 5, 7, 5, 7}, {7, 5, 7, 1, 7},
};

}  // namespace

std::string encodePng(int width, int height, const std::vector<std::uint8_t>& rgb) {
    std::string raw;
    raw.reserve(static_cast<size_t>(height) * (static_cast<size_t>(width) * 3 + 1));
    for (int y = 0; y < height; ++y) {
        raw += '\0';  // no filter
        raw.append(reinterpret_cast<const char*>(rgb.data()) + static_cast<size_t>(y) * width * 3, static_cast<size_t>(width) * 3);
    }
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
              static_cast<uLong>(raw.size()), 6);
    packed.resize(size);

    std::string out("\x89PNG\r\n\x1a\n", 8);
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += std::string("\x08\x02\x00\x00\x00", 5);  // 8 bits, RGB
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", "");
    return out;
}

std::string captchaPng(const std::string& digits) {
    const int scale = 6, glyph = 3 * scale, gap = scale, margin = 10;
    int n = static_cast<int>(std::min<size_t>(digits.size(), 12));
    int width = std::max(60, margin * 2 + n * (glyph + gap));
    int height = 5 * scale + margin * 2;
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 3, 235);
    std::uint32_t noise = static_cast<std::uint32_t>(std::hash<std::string>{}(digits));
    for (auto& p : px) {
        noise = noise * 1664525u + 1013904223u;
        p = static_cast<std::uint8_t>(200 + (noise >> 27));
    }
    for (int i = 0; i < n; ++i) {
        char c = digits[static_cast<size_t>(i)];
        if (c < '0' || c > '9') continue;
        int x0 = margin + i * (glyph + gap), y0 = margin + (i % 2) * 2;
        for (int row = 0; row < 5; ++row)
            for (int col = 0; col < 3; ++col) {
                if (!(kDigits[c - '0'][row] & (4 >> col))) continue;
                for (int dy = 0; dy < scale; ++dy)
                    for (int dx = 0; dx < scale; ++dx) {
                        int x = x0 + col * scale + dx, y = y0 + row * scale + dy;
                        if (x >= width || y >= height) continue;
                        auto* p = &px[(static_cast<size_t>(y) * width + x) * 3];
                        p[0] = 40, p[1] = 60, p[2] = 110;
                    }
            }
    }
    return encodePng(width, height, px);
}

std::string placeholderPng(int width, int height, const std::string& seed) {
    width = std::clamp(width, 1, 1280);
    height = std::clamp(height, 1, 1280);
    auto h = static_cast<std::uint32_t>(std::hash<std::string>{}(seed));
    std::uint8_t r = static_cast<std::uint8_t>(90 + (h & 0x7F)), g = static_cast<std::uint8_t>(90 + ((h >> 8) & 0x7F)),
                 b = static_cast<std::uint8_t>(90 + ((h >> 16) & 0x7F));
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 3);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = &px[(static_cast<size_t>(y) * width + x) * 3];
            bool band = ((x + y) / std::max(1, width / 8)) % 2 == 0;
            p[0] = band ? r : static_cast<std::uint8_t>(r - 30);
            p[1] = band ? g : static_cast<std::uint8_t>(g - 30);
            p[2] = band ? b : static_cast<std::uint8_t>(b - 30);
        }
    return encodePng(width, height, px);
}

std::string mapTilePng(int width, int height) {
    width = std::clamp(width, 1, 1280);
    height = std::clamp(height, 1, 1280);
    std::vector<std::uint8_t> px(static_cast<size_t>(width) * height * 3);
    const int street = std::max(8, width / 6);
    const int cx = width / 2, cy = height / 2, marker = std::max(3, std::min(width, height) / 10);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            auto* p = &px[(static_cast<size_t>(y) * width + x) * 3];
            std::uint8_t r = 236, g = 232, b = 222;  // land
            const int riverY = height / 3 + (x * height) / (4 * width);
            if (std::abs(y - riverY) <= std::max(1, height / 20)) r = 160, g = 196, b = 232;      // river
            else if (x % street < 2 || y % street < 2) r = 255, g = 255, b = 255;                // streets
            const int dx = x - cx, dy = y - cy;
            if (dx * dx + dy * dy <= marker * marker) r = 30, g = 30, b = 30;                    // the place
            p[0] = r;
            p[1] = g;
            p[2] = b;
        }
    return encodePng(width, height, px);
}

}  // namespace sim
