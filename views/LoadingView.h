#pragma once
// The loading overlay: a full-screen window at alert level with a rounded box, a spinner and an
// optional percentage, raised over any screen while a blocking operation runs. Transparent
// (alpha 0) until shown. Main thread only.
#include <memory>

#include "platform/ui/ActivityIndicator.h"
#include "platform/ui/Label.h"
#include "platform/ui/Window.h"

class LoadingView : public ui::Window {
public:
    static constexpr double kFadeDuration = 0.3;

    // The one overlay of the process, made on first use.
    static std::shared_ptr<LoadingView> sharedLoadingView();
    // A separate overlay (tests).
    static std::shared_ptr<LoadingView> create();
    ~LoadingView() override;

    void show();
    void hide();
    // A fraction other than 0 shows "N%" (the fraction in whole per cent, truncated, at most
    // 100); 0 changes nothing.
    void setProgress(double fraction);
    bool isShowed() const { return isShowed_; }

    // Sizes the content to the status bar's orientation and centres the box in it.
    void rotateToStatusBarFrame();

    void becomeKeyWindow() override;

    std::shared_ptr<ui::View> view;               // the content, as large as the window
    std::shared_ptr<ui::View> loadingBackground;  // the rounded box
    std::shared_ptr<ui::ActivityIndicator> indicator;
    std::shared_ptr<ui::Label> progressLabel;

protected:
    void willMoveToSuperview(ui::View* superview) override;

private:
    LoadingView();
    void init();
    bool isShowed_ = false;
};
