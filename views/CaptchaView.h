#pragma once
// The captcha panel: when the service asks for a captcha, the API client shows the picture
// here and gets back the text the member typed through captchaDoneWithText. The panel lives
// inside the main window, transparent (alpha 0) until shown. Main thread only.
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "SDK/api/TamorAPIServices.h"
#include "platform/gfx/Image.h"
#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TextField.h"

class CaptchaView : public ui::View, public ui::TextFieldDelegate {
public:
    static constexpr double kFadeDuration = 0.3;

    // Loads a picture by URL and answers once on the main thread, with the image or with the
    // reason it failed; the function returned cancels the load (no answer follows).
    using PictureDone = std::function<void(std::optional<gfx::Image> image, const std::string& error)>;
    using PictureLoad = std::function<std::function<void()>(const std::string& url, PictureDone done)>;

    // The one panel of the process, made on first use.
    static std::shared_ptr<CaptchaView> sharedCaptchaView();
    // A separate panel (tests); it loads pictures with the given function, or through the
    // process's image loader (memory first) when none is given.
    static std::shared_ptr<CaptchaView> create(PictureLoad load = nullptr);
    ~CaptchaView() override;

    // Not owned: the API client, which lives for the process, sets itself before every show.
    void setDelegate(CaptchaViewDelegate* delegate) { delegate_ = delegate; }
    CaptchaViewDelegate* delegate() const { return delegate_; }

    // Brings the panel to the front with an empty field that has the keyboard, fades it in and
    // loads the picture, cancelling a load still running. A picture that fails to load leaves
    // the picture empty with the spinner running (the member can still answer), and is logged.
    void showWithImageURL(const std::string& url);
    void hide();
    // True from a show until the answer.
    bool isShowing() const { return showing_; }

    // The Done button: ends editing, also with an empty text.
    void DoneButtonClick();
    // The return key ends editing only when there is text.
    bool textFieldShouldReturn(ui::TextField& field) override;
    // The end of editing answers the delegate (once per show) and hides the panel.
    void textFieldDidEndEditing(ui::TextField& field) override;

    // Follows the status bar on the tablet only.
    void rotateToStatusBarFrame();

    std::shared_ptr<ui::View> view;
    std::shared_ptr<ui::ImageView> CaptchaImage;
    std::shared_ptr<ui::ActivityIndicator> CaptchaLoading;
    std::shared_ptr<ui::TextField> CaptchaText;
    std::shared_ptr<ui::Label> CaptchaDescription;
    std::shared_ptr<ui::Button> DoneButton;

    // Through the process's image loader: from memory when it is there, else loaded and cached.
    static std::function<void()> loadPictureThroughImageLoader(const std::string& url, PictureDone done);

protected:
    void willMoveToSuperview(ui::View* superview) override;

private:
    CaptchaView();
    void init(PictureLoad load);
    void answer();

    CaptchaViewDelegate* delegate_ = nullptr;
    PictureLoad load_;
    std::function<void()> cancelLoad_;
    std::uint64_t loadGeneration_ = 0;
    bool showing_ = false;
};
