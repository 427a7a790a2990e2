#include "app/MediaKeysOnStart.h"

#include <memory>

#include "platform/media/SessionBusPlayer.h"

namespace app {
namespace {

std::unique_ptr<media::SessionBusPlayer>& published() {
    static std::unique_ptr<media::SessionBusPlayer> player;
    return player;
}

}  // namespace

bool publishPlayerOnSessionBus(const std::string& busAddress) {
    published().reset();
    published() = media::SessionBusPlayer::start("tamor", "Tamor", busAddress);
    return published() != nullptr;
}

void unpublishPlayer() { published().reset(); }

}  // namespace app
