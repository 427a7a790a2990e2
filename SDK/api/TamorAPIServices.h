#pragma once
// What the API client needs of the layers built above it (the shell, the shared views and the
// audio player). Those layers install their implementation at start; until then, and in tests
// that need nothing more, the defaults do nothing.
#include <memory>
#include <string>

// The captcha panel's delegate: called with the text the member typed.
class CaptchaViewDelegate {
public:
    virtual ~CaptchaViewDelegate() = default;
    virtual void captchaDoneWithText(const std::string& text) = 0;
};

class TamorAPIServices {
public:
    virtual ~TamorAPIServices() = default;
    // The shared audio player's stopPlaying.
    virtual void stopAudioPlayer() {}
    // The shared captcha panel: remember the delegate (without owning it) and show the image.
    virtual void showCaptchaWithImageURL(const std::string& /*imageUrl*/, CaptchaViewDelegate* /*delegate*/) {}
    // The shared loading overlay.
    virtual bool loadingIsShowed() { return false; }
    virtual void showLoading() {}
    virtual void hideLoading() {}
    // A new login screen in its navigation controller, switched to as the window's root.
    virtual void showLoginScreen() {}
    // Discard the phone and the tablet root; the one that was showing tears down the cache, the
    // data controllers and the API client (cleanUp).
    virtual void discardRoots() {}
};
