#include "calls/CallAudioRings.h"

#include <algorithm>
#include <cstring>

void CaptureRing::write(const std::uint8_t* bytes, std::size_t count) {
    count = std::min(count, kSize - std::min(kSize, pending_));
    auto* ring = reinterpret_cast<std::uint8_t*>(samples_.data());
    pending_ += count;
    if (writePos_ + count >= kSize) {
        const std::size_t first = kSize - writePos_;
        std::memcpy(ring + writePos_, bytes, first);
        std::memcpy(ring, bytes + first, count - first);
        writePos_ = writePos_ + count - kSize;
    } else {
        std::memcpy(ring + writePos_, bytes, count);
        writePos_ += count;
    }
}

void PlaybackRing::reset() {
    writePos_ = 0;
    readPos_ = 0;
    totalWrited_ = 0;
    totalReaded_ = 0;
}

void PlaybackRing::processAudio(const std::uint8_t* bytes, std::size_t count) {
    if (count > kCapacity) {
        bytes += count - kCapacity;
        count = kCapacity;
    }
    std::size_t pos = writePos_.load(std::memory_order_relaxed);
    const std::size_t first = std::min(count, kCapacity - pos);
    std::memcpy(data_.data() + pos, bytes, first);
    std::memcpy(data_.data(), bytes + first, count - first);
    pos = (pos + count) % kCapacity;
    writePos_.store(pos, std::memory_order_relaxed);
    totalWrited_.fetch_add(static_cast<std::int64_t>(count), std::memory_order_release);
}

std::size_t PlaybackRing::render(std::uint8_t* out, std::size_t count) {
    std::memset(out, 0, count);
    const std::int64_t unread = totalWrited_.load(std::memory_order_acquire) - totalReaded_.load(std::memory_order_relaxed);
    std::size_t n = 0;
    if (unread >= static_cast<std::int64_t>(count)) n = count;
    else if (unread >= 0) n = static_cast<std::size_t>(unread);
    n = std::min(n, kCapacity);
    std::size_t pos = readPos_.load(std::memory_order_relaxed);
    const std::size_t first = std::min(n, kCapacity - pos);
    std::memcpy(out, data_.data() + pos, first);
    std::memcpy(out + first, data_.data(), n - first);
    totalReaded_.fetch_add(static_cast<std::int64_t>(n), std::memory_order_relaxed);
    readPos_.store((pos + n) % kCapacity, std::memory_order_relaxed);
    return n;
}
