#pragma once
// The audio rows of attachments play through the shared audio player: this hands their calls
// on to it. The player itself starts at the first call that needs it.
#include "views/AttachmentAudioPlayer.h"

class AudioRowPlayer : public AttachmentAudioPlayer {
public:
    // Makes this the audio rows' player.
    static void install();

    std::shared_ptr<TamorAudio> playingAudio() override;
    bool isPlaying() override;
    double progress() override;
    void setProgress(double progress) override;
    void playButtonClick() override;
    void seekToProgress(float progress) override;
    void setAudioListAndSongNumber(const std::vector<std::shared_ptr<TamorAudio>>& list, int index) override;
    void stopPlaying() override;
};
