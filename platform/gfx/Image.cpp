#include "platform/gfx/Image.h"

#include <cairo.h>
#include <fcntl.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <mutex>
#include <sstream>
#include <tuple>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/gfx/Context.h"
#include "platform/gfx/ImageCodec.h"
#include "platform/gfx/Resources.h"

namespace gfx {
namespace {

std::shared_ptr<cairo_surface_t> own(cairo_surface_t* s) {
    return std::shared_ptr<cairo_surface_t>(s, cairo_surface_destroy);
}

bool readFile(const std::string& path, std::string& out, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot open " + path;
        return false;
    }
    std::ostringstream buf;
    buf << in.rdbuf();
    out = std::move(buf).str();
    return true;
}

bool fileExists(const std::string& path) {
    std::error_code ec;
    return std::filesystem::is_regular_file(path, ec);
}

void setError(std::string* error, std::string message) {
    if (error) *error = std::move(message);
}

// Called under the named-image lock; each images folder's list is read once.
Size placeholderSizeFor(const std::string& name, const std::string& folder) {
    static std::map<std::string, nlohmann::json> lists;
    auto [it, fresh] = lists.try_emplace(folder, nlohmann::json::object());
    if (fresh) {
        std::string text, error;
        if (readFile(folder + "/placeholders.json", text, error)) {
            it->second = nlohmann::json::parse(text, nullptr, false);
            if (!it->second.is_object()) {
                core::logError("gfx: " + folder + "/placeholders.json is not a JSON object");
                it->second = nlohmann::json::object();
            }
        }
    }
    auto entry = it->second.find(name);
    if (entry != it->second.end() && entry->is_array() && entry->size() == 2 && (*entry)[0].is_number() &&
        (*entry)[1].is_number())
        return {(*entry)[0].get<double>(), (*entry)[1].get<double>()};
    return {44, 44};
}

}  // namespace

std::optional<Image> Image::decode(std::string_view bytes, double scale, std::string* error) {
    std::string why;
    cairo_surface_t* s = nullptr;
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xD8)
        s = codec::decodeJPEG(bytes, why);
    else
        s = codec::decodePNG(bytes, why);
    if (!s) {
        setError(error, why);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    Image img;
    img.surface_ = own(s);
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

std::optional<Image> Image::fromFile(const std::string& path, std::string* error) {
    std::string bytes, why;
    if (!readFile(path, bytes, why)) {
        setError(error, why);
        return std::nullopt;
    }
    std::string stem = std::filesystem::path(path).stem().string();
    double scale = stem.size() > 3 && stem.ends_with("@2x") ? 2 : 1;
    auto img = decode(bytes, scale, &why);
    if (!img) setError(error, path + ": " + why);
    return img;
}

std::optional<Image> Image::fromOutsideFile(const std::string& path, Size minPixels, std::string* error) {
    // Opened without waiting (a pipe named like a picture answers at once), and read only when
    // it is a plain file small enough to be a picture.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        setError(error, path + ": " + std::strerror(errno));
        return std::nullopt;
    }
    std::string bytes;
    struct stat st {};
    const bool plain = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (!plain || static_cast<std::uint64_t>(st.st_size) > codec::kMaxBytes) {
        ::close(fd);
        setError(error, path + (plain ? ": larger than a picture may be" : ": not a plain file"));
        return std::nullopt;
    }
    bytes.resize(static_cast<std::size_t>(st.st_size));
    std::size_t got = 0;
    while (got < bytes.size()) {
        const ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        got += static_cast<std::size_t>(n);
    }
    ::close(fd);
    bytes.resize(got);
    std::string why;
    cairo_surface_t* s = codec::decodeFitting(bytes, static_cast<int>(std::ceil(minPixels.width)),
                                              static_cast<int>(std::ceil(minPixels.height)), why);
    if (!s) {
        setError(error, path + ": " + why);
        return std::nullopt;
    }
    cairo_surface_flush(s);
    Image img;
    img.surface_ = own(s);
    return img;
}

Image Image::fromSurface(cairo_surface_t* surface, double scale) {
    cairo_surface_flush(surface);  // from here on the pixels are only read
    Image img;
    img.surface_ = own(cairo_surface_reference(surface));
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

Image Image::blank(Size size, double scale) {
    int w = std::max(1, int(std::lround(size.width * scale)));
    int h = std::max(1, int(std::lround(size.height * scale)));
    Image img;
    img.surface_ = own(cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h));
    img.scale_ = scale > 0 ? scale : 1;
    return img;
}

Image Image::placeholder(Size size, double scale) {
    Context ctx(size, scale);
    ctx.setFillColor(Color::gray(0.85));
    ctx.fillRect({0, 0, size.width, size.height});
    return ctx.makeImage();
}

Image Image::named(const std::string& rawName) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, double>, Image> cache;

    std::string name = rawName;
    if (name.ends_with(".png")) name.resize(name.size() - 4);
    double screenScale = core::Device::profile()->scale;
    double scale = screenScale > 1 ? 2 : 1;
    std::string folder = resourcesDir() + "/images";
    std::lock_guard lock(mutex);
    auto key = std::make_tuple(folder, name, scale);
    if (auto it = cache.find(key); it != cache.end()) return it->second;

    std::string one = folder + "/" + name + ".png", two = folder + "/" + name + "@2x.png";
    std::string first = scale > 1 ? two : one, second = scale > 1 ? one : two;
    Image img;
    for (const auto& path : {first, second}) {
        if (!fileExists(path)) continue;
        std::string error;
        if (auto decoded = fromFile(path, &error)) {
            img = *decoded;
            break;
        }
        core::logError("gfx: image " + name + ": " + error);
    }
    if (img.isNull()) img = placeholder(placeholderSizeFor(name, folder), scale);
    cache.emplace(key, img);
    return img;
}

Size Image::size() const {
    if (!surface_) return {};
    return {pixelWidth() / scale_, pixelHeight() / scale_};
}

int Image::pixelWidth() const { return surface_ ? cairo_image_surface_get_width(surface_.get()) : 0; }
int Image::pixelHeight() const { return surface_ ? cairo_image_surface_get_height(surface_.get()) : 0; }

Image Image::stretchable(double leftCapWidth, double topCapHeight) const {
    Size s = size();
    EdgeInsets insets{topCapHeight, leftCapWidth, 0, 0};
    // A cap of zero stretches the whole axis; otherwise one point after the cap stretches.
    insets.right = leftCapWidth > 0 ? std::max(0.0, s.width - leftCapWidth - 1) : 0;
    insets.bottom = topCapHeight > 0 ? std::max(0.0, s.height - topCapHeight - 1) : 0;
    return withCapInsets(insets);
}

Image Image::withCapInsets(const EdgeInsets& insets) const {
    Image img = *this;
    img.caps_ = insets;
    img.hasCaps_ = true;
    return img;
}

Image Image::scaledToSize(Size size, double scale) const {
    Context ctx(size, scale);
    if (surface_) ctx.drawImage(*this, {0, 0, size.width, size.height});
    return ctx.makeImage();
}

std::string Image::encodePNG(std::string* error) const {
    std::string out, why;
    if (!surface_) {
        setError(error, "null image");
        return {};
    }
    if (!codec::encodePNG(surface_.get(), out, why)) setError(error, why);
    return out;
}

std::string Image::encodeJPEG(double quality, std::string* error) const {
    std::string out, why;
    if (!surface_) {
        setError(error, "null image");
        return {};
    }
    int q = int(std::lround(std::clamp(quality, 0.0, 1.0) * 100));
    if (!codec::encodeJPEG(surface_.get(), std::max(1, q), out, why)) setError(error, why);
    return out;
}

bool Image::writePNG(const std::string& path, std::string* error) const {
    std::string why;
    std::string bytes = encodePNG(&why);
    if (bytes.empty()) {
        setError(error, why);
        return false;
    }
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) {
        setError(error, "cannot write " + path);
        return false;
    }
    return true;
}

Color Image::pixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= pixelWidth() || y >= pixelHeight()) return Color::clear();
    const unsigned char* data = cairo_image_surface_get_data(surface_.get());
    int stride = cairo_image_surface_get_stride(surface_.get());
    std::uint32_t v = reinterpret_cast<const std::uint32_t*>(data + std::size_t(y) * std::size_t(stride))[x];
    double a = (v >> 24) / 255.0;
    if (a == 0) return Color::clear();
    return {((v >> 16) & 0xFF) / 255.0 / a, ((v >> 8) & 0xFF) / 255.0 / a, (v & 0xFF) / 255.0 / a, a};
}

double Image::differenceFrom(const Image& other) const {
    if (isNull() || other.isNull() || pixelWidth() != other.pixelWidth() || pixelHeight() != other.pixelHeight())
        return 1;
    const unsigned char* a = cairo_image_surface_get_data(surface_.get());
    const unsigned char* b = cairo_image_surface_get_data(other.surface_.get());
    int sa = cairo_image_surface_get_stride(surface_.get()), sb = cairo_image_surface_get_stride(other.surface_.get());
    double total = 0;
    for (int y = 0; y < pixelHeight(); ++y)
        for (int x = 0; x < pixelWidth() * 4; ++x)
            total += std::abs(int(a[std::size_t(y) * std::size_t(sa) + std::size_t(x)]) -
                              int(b[std::size_t(y) * std::size_t(sb) + std::size_t(x)]));
    return total / (255.0 * 4.0 * pixelWidth() * pixelHeight());
}

}  // namespace gfx
