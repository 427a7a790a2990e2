#pragma once
// The in-app banner for incoming messages, as the engine sees it. The banner lives with the
// shared views; the program installs it at start. With none installed the engine shows no
// banner.
#include <memory>
#include <string>

class TamorMessage;

// Told when the member taps the banner.
class NotificationViewDelegate {
public:
    virtual ~NotificationViewDelegate() = default;
    virtual void didTapNotificationDialog(const std::shared_ptr<TamorMessage>& message) = 0;
};

class InAppBanner {
public:
    virtual ~InAppBanner() = default;
    // Shows the sender's name and the message text for a while; a tap reports dialog to the
    // delegate.
    virtual void showWithNameAndMessageAndDialog(const std::string& name, const std::string& message,
                                                 const std::shared_ptr<TamorMessage>& dialog) = 0;
    // Not owned: the delegate outlives the banner or clears itself.
    virtual void setDelegate(std::weak_ptr<NotificationViewDelegate> delegate) = 0;

    static std::shared_ptr<InAppBanner> shared();
    static void setShared(std::shared_ptr<InAppBanner> banner);
};
