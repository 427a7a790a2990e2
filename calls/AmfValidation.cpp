#include "calls/AmfValidation.h"

namespace {

enum : std::uint8_t {
    kNumber = 0x00,
    kBoolean = 0x01,
    kString = 0x02,
    kObject = 0x03,
    kNull = 0x05,
    kUndefined = 0x06,
    kEcmaArray = 0x08,
    kObjectEnd = 0x09,
    kStrictArray = 0x0A,
    kDate = 0x0B,
    kLongString = 0x0C,
};

class Checker {
public:
    Checker(const std::uint8_t* data, std::size_t size) : p_(data), left_(size) {}

    bool sequence() {
        while (left_ > 0) {
            // The decoder takes an end marker as the end of the sequence even here; a plain
            // command has none, so bytes that look like one are refused.
            if (endMarker()) return false;
            if (!value(1)) return false;
        }
        return true;
    }

private:
    bool endMarker() const { return left_ >= 3 && p_[0] == 0 && p_[1] == 0 && p_[2] == kObjectEnd; }

    bool skip(std::size_t n) {
        if (left_ < n) return false;
        p_ += n;
        left_ -= n;
        return true;
    }
    bool u16(std::size_t& v) {
        if (left_ < 2) return false;
        v = (std::size_t{p_[0]} << 8) | p_[1];
        return skip(2);
    }
    bool u32(std::size_t& v) {
        if (left_ < 4) return false;
        v = (std::size_t{p_[0]} << 24) | (std::size_t{p_[1]} << 16) | (std::size_t{p_[2]} << 8) | p_[3];
        return skip(4);
    }

    // Named values up to and with the end marker.
    bool properties(int depth) {
        for (;;) {
            if (endMarker()) return skip(3);
            // The decoder wants a name's length, at least one more byte and a type.
            if (left_ < 4) return false;
            std::size_t name = 0;
            if (!u16(name) || !skip(name) || !value(depth)) return false;
        }
    }

    bool value(int depth) {
        if (depth > kAmfMaxDepth || left_ < 1) return false;
        const std::uint8_t type = p_[0];
        skip(1);
        std::size_t n = 0;
        switch (type) {
            case kNumber: return skip(8);
            case kBoolean: return skip(1);
            case kString: return u16(n) && skip(n);
            case kLongString: return u32(n) && skip(n);
            case kDate: return skip(10);
            case kNull:
            case kUndefined: return true;
            case kObject: return properties(depth + 1);
            case kEcmaArray: return u32(n) && properties(depth + 1);
            case kStrictArray:
                if (!u32(n) || n > left_) return false;  // every element takes a byte at least
                for (std::size_t i = 0; i < n; ++i)
                    if (!value(depth + 1)) return false;
                return true;
            default: return false;  // references, typed objects, AMF3 and the like
        }
    }

    const std::uint8_t* p_;
    std::size_t left_;
};

}  // namespace

bool isPlainAmf0(const std::uint8_t* data, std::size_t size) {
    if (size == 0 || !data) return false;
    return Checker(data, size).sequence();
}
