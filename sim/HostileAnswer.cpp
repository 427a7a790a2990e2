#include "sim/HostileAnswer.h"

#include <gif_lib.h>
#include <httplib.h>

#include <algorithm>
#include <memory>

namespace sim {
namespace {

constexpr std::string_view kSizePrefix = R"({"response":{"text":")";
constexpr std::string_view kSizeSuffix = R"("}})";
constexpr std::string_view kNestPrefix = R"({"response":)";
constexpr std::string_view kNestSuffix = "}";
constexpr std::string_view kNestObjectOpen = R"({"a":)";

// Bytes [offset, offset + max) of a text made of a fixed head, a repeated middle and a tail.
struct Pattern {
    std::string_view head;
    std::string_view unit;  // repeated count times
    std::int64_t count;
    std::string_view between;
    std::string_view closeUnit;  // repeated count times after between
    std::string_view tail;

    std::int64_t length() const {
        return static_cast<std::int64_t>(head.size() + between.size() + tail.size()) +
               count * static_cast<std::int64_t>(unit.size() + closeUnit.size());
    }

    std::string piece(std::int64_t offset, std::int64_t max) const {
        std::string out;
        const std::int64_t end = std::min(length(), offset + max);
        std::int64_t at = offset;
        auto take = [&](std::string_view part, std::int64_t partStart) {
            const auto partEnd = partStart + static_cast<std::int64_t>(part.size());
            if (at >= partStart && at < partEnd && at < end) {
                const auto n = std::min(partEnd, end) - at;
                out.append(part.substr(static_cast<size_t>(at - partStart), static_cast<size_t>(n)));
                at += n;
            }
            return partEnd;
        };
        auto repeat = [&](std::string_view part, std::int64_t partStart) {
            const auto size = static_cast<std::int64_t>(part.size());
            const auto partEnd = partStart + size * count;
            while (at >= partStart && at < partEnd && at < end) {
                if (size == 1) {
                    // One byte over and over (the padding of a sized answer): in one go.
                    const auto n = std::min(partEnd, end) - at;
                    out.append(static_cast<size_t>(n), part[0]);
                    at += n;
                    continue;
                }
                const auto within = (at - partStart) % size;
                const auto n = std::min({size - within, end - at});
                out.append(part.substr(static_cast<size_t>(within), static_cast<size_t>(n)));
                at += n;
            }
            return partEnd;
        };
        std::int64_t pos = take(head, 0);
        pos = repeat(unit, pos);
        pos = take(between, pos);
        pos = repeat(closeUnit, pos);
        take(tail, pos);
        return out;
    }
};

int appendGif(GifFileType* gif, const GifByteType* data, int length) {
    static_cast<std::string*>(gif->UserData)->append(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
    return length;
}

// A two-colour GIF of one side x side frame of colour 0, split into what comes before the
// frame and the frame itself, so that any number of the same frame can follow the head. LZW
// packs a frame of one colour into a few kilobytes.
bool encodeGif(int side, std::string& head, std::string& frame) {
    std::string bytes;
    int error = 0;
    GifFileType* gif = EGifOpen(&bytes, appendGif, &error);
    if (!gif) return false;
    GifColorType colours[2] = {{200, 40, 40}, {255, 255, 255}};
    ColorMapObject* map = GifMakeMapObject(2, colours);
    bool ok = map && EGifPutScreenDesc(gif, side, side, 1, 0, map) == GIF_OK;
    const std::size_t headSize = bytes.size();
    ok = ok && EGifPutImageDesc(gif, 0, 0, side, side, false, nullptr) == GIF_OK;
    std::vector<GifPixelType> row(static_cast<size_t>(side), 0);
    for (int y = 0; ok && y < side; ++y) ok = EGifPutLine(gif, row.data(), side) == GIF_OK;
    GifFreeMapObject(map);
    ok = EGifCloseFile(gif, &error) == GIF_OK && ok;  // writes the trailer, ";"
    if (!ok || bytes.size() < headSize + 1) return false;
    head = bytes.substr(0, headSize);
    frame = bytes.substr(headSize, bytes.size() - headSize - 1);
    return true;
}

Pattern patternOf(const HostileAnswer& a) {
    if (a.gifFrames > 0) return {a.gifHead, a.gifFrame, a.gifFrames, "", "", ";"};
    if (a.nestDepth > 0) {
        if (a.nestObjects) return {kNestPrefix, kNestObjectOpen, a.nestDepth, "1", "}", kNestSuffix};
        return {kNestPrefix, "[", a.nestDepth, "", "]", kNestSuffix};
    }
    if (a.size > 0) {
        const auto fixed = static_cast<std::int64_t>(kSizePrefix.size() + kSizeSuffix.size());
        return {kSizePrefix, "x", std::max<std::int64_t>(0, a.size - fixed), "", "", kSizeSuffix};
    }
    return {a.body, "", 0, "", "", ""};
}

}  // namespace

std::optional<HostileAnswer> HostileAnswer::fromJson(const Json& j, std::string& error) {
    HostileAnswer a;
    a.call = core::jsonString(j, "method");
    a.remaining = core::jsonInt(j, "count", 1);
    a.status = core::jsonInt(j, "status", 200);
    a.body = core::jsonString(j, "body");
    if (auto type = core::jsonStringIf(j, "content_type")) a.contentType = *type;
    a.nestDepth = core::jsonInt64(j, "nest");
    a.nestObjects = core::jsonString(j, "nest_kind") == "object";
    a.size = core::jsonInt64(j, "size");
    a.reset = core::jsonBool(j, "reset");
    a.trickleSeconds = core::jsonDouble(j, "trickle");
    a.silenceSeconds = core::jsonDouble(j, "silence");
    a.unbroken = core::jsonInt64(j, "unbroken");
    if (auto kind = core::jsonStringIf(j, "unbroken_kind")) a.unbrokenKind = *kind;
    if (a.unbroken < 0 || a.unbroken > (16 << 20) ||
        (a.unbrokenKind != "letter" && a.unbrokenKind != "base64" && a.unbrokenKind != "link")) {
        error = "unbroken must be within 0..16 MB and unbroken_kind letter, base64 or link";
        return std::nullopt;
    }
    a.gifFrames = core::jsonInt64(j, "gif_frames");
    a.gifSide = core::jsonInt(j, "gif_side", 2000);
    if (a.gifFrames < 0 || a.gifFrames > 100'000 || a.gifSide < 1 || a.gifSide > 65535) {
        error = "gif_frames must be within 0..100000 and gif_side within 1..65535";
        return std::nullopt;
    }
    if (a.gifFrames > 0) {
        if (!encodeGif(a.gifSide, a.gifHead, a.gifFrame)) {
            error = "the GIF could not be made";
            return std::nullopt;
        }
        if (!core::jsonStringIf(j, "content_type")) a.contentType = "image/gif";
    }
    if (a.remaining < 1 || a.status < 100 || a.status > 599 || a.nestDepth < 0 || a.nestDepth > 10'000'000 ||
        a.size < 0 || a.size > (1LL << 30) || a.trickleSeconds < 0 || a.trickleSeconds > 60 || a.silenceSeconds < 0 ||
        a.silenceSeconds > 60) {
        error = "count must be at least 1, status an HTTP status, nest at most 10000000, size at most 1 GB, "
                "trickle and silence within 0..60 seconds";
        return std::nullopt;
    }
    return a;
}

std::int64_t HostileAnswer::length() const { return patternOf(*this).length(); }

std::string HostileAnswer::piece(std::int64_t offset, std::int64_t max) const {
    return patternOf(*this).piece(offset, max);
}

std::string HostileAnswer::unbrokenText() const {
    const auto n = static_cast<std::size_t>(unbroken);
    if (unbrokenKind == "letter") return std::string(n, 'w');
    static constexpr char kAlphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
    std::string out = unbrokenKind == "link" ? "https://example.com/" : "";
    std::uint32_t x = 2463534242u;  // a fixed xorshift sequence: the same text every time
    while (out.size() < n) {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        out += kAlphabet[x % (unbrokenKind == "link" ? 62 : 64)];
    }
    out.resize(n);
    return out;
}

void HostileAnswer::rewriteTexts(Json& answer) const {
    const std::string text = unbrokenText();
    std::vector<Json*> pending{&answer};
    while (!pending.empty()) {
        Json* j = pending.back();
        pending.pop_back();
        if (j->is_object()) {
            for (auto it = j->begin(); it != j->end(); ++it) {
                if (it.key() == "text" && it.value().is_string()) it.value() = text;
                else if (it.value().is_structured()) pending.push_back(&it.value());
            }
        } else if (j->is_array()) {
            for (auto& v : *j)
                if (v.is_structured()) pending.push_back(&v);
        }
    }
}

void HostileAnswer::answer(httplib::Response& res, const std::function<bool(double)>& waitOrStop) const {
    res.status = status;
    if (silenceSeconds > 0) {
        waitOrStop(silenceSeconds);
        // Then the connection closes with nothing said.
        res.set_content_provider(16, contentType, [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (reset) {
        res.set_content_provider(4096, contentType, [](size_t, size_t, httplib::DataSink&) { return false; });
        return;
    }
    if (nestDepth == 0 && size == 0 && gifFrames == 0 && trickleSeconds <= 0) {
        // Held whole, so that the server's own error page never replaces it.
        res.set_content(body, contentType);
        return;
    }
    auto self = std::make_shared<HostileAnswer>(*this);
    const std::int64_t total = length();
    if (trickleSeconds > 0) {
        // About twenty pieces spread over the time asked for.
        const std::int64_t pieceSize = std::max<std::int64_t>(1, (total + 19) / 20);
        const double pause = trickleSeconds * static_cast<double>(pieceSize) / static_cast<double>(std::max<std::int64_t>(1, total));
        res.set_content_provider(static_cast<size_t>(total), contentType,
                                 [self, pieceSize, pause, waitOrStop](size_t offset, size_t, httplib::DataSink& sink) {
                                     if (!waitOrStop(pause)) return false;
                                     std::string part = self->piece(static_cast<std::int64_t>(offset), pieceSize);
                                     return sink.write(part.data(), part.size());
                                 });
        return;
    }
    res.set_content_provider(static_cast<size_t>(total), contentType,
                             [self](size_t offset, size_t, httplib::DataSink& sink) {
                                 std::string part = self->piece(static_cast<std::int64_t>(offset), 64 * 1024);
                                 return sink.write(part.data(), part.size());
                             });
}

}  // namespace sim
