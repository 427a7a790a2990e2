#pragma once
// The audio screens as the screens built before them reach them: the audio list of a member,
// a group or an album (the media tab, the profile page), the same list as a picker (the chat's
// and the wall's composers) and the player screen. Installed at start by the program; with none
// installed the callers get nothing and do nothing. Main thread only.
#include <functional>
#include <memory>

#include "SDK/model/TamorValue.h"
#include "platform/ui/ViewController.h"

class TamorAudio;

class AudioScreens {
public:
    using AudioPicked = std::function<void(const std::shared_ptr<TamorAudio>& audio)>;

    virtual ~AudioScreens() = default;

    // The audios of ownerId (a member id, or a group id negated), of one of its albums when album
    // is set; isAdmin: the member administers that group. The caller pushes it.
    virtual ui::ViewControllerPtr audioListScreen(const TamorValue& ownerId, const TamorValue& album, bool isAdmin) = 0;
    // The member's audios as a picker: the track tapped goes to picked and the stack returns to
    // composer. The caller pushes it.
    virtual ui::ViewControllerPtr audioPickerScreen(AudioPicked picked, const ui::ViewControllerPtr& composer) = 0;
    // The player screen of the shared player.
    virtual ui::ViewControllerPtr playerScreen() = 0;

    static std::shared_ptr<AudioScreens> shared();
    static void setShared(std::shared_ptr<AudioScreens> screens);
};
