#include "audio/AudioRowPlayer.h"

#include "audio/AudioPlayerController.h"

namespace {
AudioPlayerController& player() { return *AudioPlayerController::sharedController(); }
}  // namespace

void AudioRowPlayer::install() { AttachmentAudioPlayer::setShared(std::make_shared<AudioRowPlayer>()); }

std::shared_ptr<TamorAudio> AudioRowPlayer::playingAudio() { return player().playingAudio(); }
bool AudioRowPlayer::isPlaying() { return player().isPlaying(); }
double AudioRowPlayer::progress() { return player().progress(); }
void AudioRowPlayer::setProgress(double progress) { player().setProgress(progress); }
void AudioRowPlayer::playButtonClick() { player().playButtonClick(nullptr); }
void AudioRowPlayer::seekToProgress(float progress) { player().seekToProgress(progress); }
void AudioRowPlayer::setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) {
    player().setAudioListAndSongNumber(list, index);
}
void AudioRowPlayer::stopPlaying() { player().stopPlaying(); }
