#pragma once
// What the player engine changes on its screen: controls, labels, the position slider, the
// cover and the lyrics. The screen implements it; without a screen the engine runs alone.
#include <string>

#include "platform/gfx/Image.h"

class TamorAudio;

class AudioPlayerScreen {
public:
    virtual ~AudioPlayerScreen() = default;
    // A queue was handed in (true) or emptied (false): transport controls and labels.
    virtual void setQueueControlsEnabled(bool enabled) = 0;
    virtual void setPositionSliderValue(float value) = 0;
    // The member is dragging the position slider; the engine leaves it alone meanwhile.
    virtual bool isPositionSliderDragging() const = 0;
    virtual void showCacheText(const std::string& text) = 0;
    // A new track: title "artist - title", the add button (hidden for the member's own track).
    virtual void showTrack(const TamorAudio& track, bool ownTrack) = 0;
    // The cover: the track's artwork, or nullptr for the default cover.
    virtual void showCover(const gfx::Image* artwork) = 0;
    // The lyrics panel: shown with the text, or hidden when the text is empty.
    virtual void showLyrics(const std::string& text) = 0;
    virtual void updateCurrentSongLabels() = 0;
    virtual void updateButtons() = 0;
    virtual void updateVolumeViewSize() = 0;
};
