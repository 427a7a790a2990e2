#pragma once
// Who picks a track from an audio list (the composers): the list hands the chosen track over
// and returns to the delegate's screen.
#include <memory>

class TamorAudio;

class AudioViewDelegate {
public:
    virtual ~AudioViewDelegate() = default;
    virtual void didSelectAudio(const std::shared_ptr<TamorAudio>& audio) = 0;
};
