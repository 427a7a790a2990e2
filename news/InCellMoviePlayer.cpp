#include "news/InCellMoviePlayer.h"
#include "platform/core/Seam.h"

namespace {

InCellMoviePlayer::Factory& factorySlot() {
    static InCellMoviePlayer::Factory factory;
    return factory;
}

}  // namespace

void InCellMoviePlayer::setFactory(Factory factory) { factorySlot() = std::move(factory); }

bool InCellMoviePlayer::hasFactory() { return static_cast<bool>(factorySlot()); }

std::shared_ptr<InCellMoviePlayer> InCellMoviePlayer::create() {
    return factorySlot() ? factorySlot()() : nullptr;
}

namespace {
const core::Seam inCellMoviePlayerSeam{"InCellMoviePlayer", [] { return InCellMoviePlayer::hasFactory(); }};
}  // namespace
