#pragma once
// The shared overlays in the program: the in-app banner and the loading overlay windows, the
// main window with the captcha panel in it, and the API client's way to them.
#include <memory>

#include "SDK/api/TamorAPIServices.h"
#include "platform/ui/Window.h"

namespace app {

// What the API client asks of the layers above it, answered by the shared overlays; the rest
// keeps the client's defaults until the shell provides them.
class AppAPIServices : public TamorAPIServices {
public:
    void showCaptchaWithImageURL(const std::string& imageUrl, CaptchaViewDelegate* delegate) override;
    // Logout: the shared audio player stops.
    void stopAudioPlayer() override;
    bool loadingIsShowed() override;
    void showLoading() override;
    void hideLoading() override;
    // Logout: a new login screen is shown, then the phone root is discarded and tears the
    // session's stores down, and the program's own session work ends (SessionEnd.h).
    void showLoginScreen() override;
    void discardRoots() override;
};

// The window the screens live in: the application delegate's.
std::shared_ptr<ui::Window> mainWindow();

// Makes the banner window and then the loading window key and visible (both transparent until
// shown), then the main window; adds the captcha panel to the main window; installs the
// banner for the messaging engine and the services for the API client. Call it before the
// messaging engine starts.
void installOverlays();

}  // namespace app
