#pragma once
// The small screen on which the member edits the status line of their own profile: at most 140
// characters (counted as UTF-16 units), Save hands the trimmed text to the delegate and closes.
// Pushed on the phone's stack, the content of a popover on the tablet. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/TextView.h"
#include "shell/CContainerViewController.h"

class NewStatusViewControllerDelegate {
public:
    virtual ~NewStatusViewControllerDelegate() = default;
    virtual void newStatusEntered(const std::string& text) = 0;
};

class NewStatusViewController : public CContainerViewController, public ui::TextViewDelegate {
public:
    static constexpr std::size_t kMaxLength = 140;

    static std::shared_ptr<NewStatusViewController> initWithCurrentStatus(const std::string& status);
    ~NewStatusViewController() override;

    std::string currentStatus;
    std::weak_ptr<NewStatusViewControllerDelegate> delegate;
    std::shared_ptr<ui::TextView> MessageField;
    std::shared_ptr<ui::Button> CancelButton, SendButton;

    void cancelButtonPressed();
    void SendButtonPressed();
    // Whether the text the edit would produce fits: an edit past the limit is refused whole.
    static bool allowsEdit(const std::string& text, core::utf16::Range range, const std::string& replacement);

    void loadView() override;
    void viewDidLoad() override;
    void viewDidUnload() override;
    void viewWillAppear(bool animated) override;
    void viewWillLayoutSubviews() override;
    void willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) override;
    unsigned supportedInterfaceOrientations() override;

    bool textViewShouldChangeTextInRangeReplacementText(ui::TextView&, core::utf16::Range range,
                                                        const std::string& replacement) override;

private:
    NewStatusViewController() = default;
    void layoutForOrientation(core::Orientation o);
};
