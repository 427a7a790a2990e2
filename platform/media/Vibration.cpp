#include "platform/media/Vibration.h"

#include <atomic>
#include <mutex>

namespace media {
namespace {
std::atomic<int> vibrations{0};
std::mutex categoryMutex;
std::string sessionCategory = "ambient";
}  // namespace

void Vibration::vibrate() { vibrations += 1; }
int Vibration::count() { return vibrations.load(); }
void Vibration::resetForTesting() { vibrations = 0; }

void AudioSession::setCategory(const std::string& category) {
    std::lock_guard lock(categoryMutex);
    sessionCategory = category;
}

std::string AudioSession::category() {
    std::lock_guard lock(categoryMutex);
    return sessionCategory;
}

}  // namespace media
