#include "views/CaptchaView.h"

#include <utility>

#include "platform/core/Device.h"
#include "platform/core/Log.h"
#include "platform/core/Strings.h"
#include "platform/ui/Screen.h"
#include "views/OverlayRotation.h"
#include "views/TamorImageLoader.h"
#include "views/TamorImageLoaderTarget.h"

namespace {

constexpr double kBoxWidth = 280;
constexpr double kBoxHeight = 190;
constexpr double kBoxTop = 24;
constexpr double kPictureWidth = 130;
constexpr double kPictureHeight = 50;

}  // namespace

std::shared_ptr<CaptchaView> CaptchaView::sharedCaptchaView() {
    // Lives for the process and is never destroyed, so that no teardown at exit reaches
    // the notification centre after it is gone.
    static const auto* shared = new std::shared_ptr<CaptchaView>(create());
    return *shared;
}

std::shared_ptr<CaptchaView> CaptchaView::create(PictureLoad load) {
    std::shared_ptr<CaptchaView> v(new CaptchaView());
    v->init(std::move(load));
    return v;
}

CaptchaView::CaptchaView() : ui::View(ui::Screen::mainScreen().bounds()) {}

CaptchaView::~CaptchaView() {
    views::stopObservingStatusBarFrame(this);
    if (cancelLoad_) cancelLoad_();
}

void CaptchaView::init(PictureLoad load) {
    load_ = load ? std::move(load) : PictureLoad(&CaptchaView::loadPictureThroughImageLoader);

    view = std::make_shared<ui::View>(bounds());
    view->setBackgroundColor(gfx::Color::black(0.5));

    // The box sits high on the screen so that the keyboard leaves it in sight.
    auto box = std::make_shared<ui::View>(ui::Rect{(bounds().width() - kBoxWidth) / 2, kBoxTop, kBoxWidth, kBoxHeight});
    box->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
    box->setBackgroundColor(gfx::Color::rgb255(240, 242, 245));
    box->setCornerRadius(8);
    box->setClipsToBounds(true);
    view->addSubview(box);

    CaptchaDescription = std::make_shared<ui::Label>(ui::Rect{12, 10, kBoxWidth - 24, 36});
    CaptchaDescription->setFont(gfx::Font::systemFont(13));
    CaptchaDescription->setNumberOfLines(2);
    CaptchaDescription->setTextAlignment(ui::TextAlignment::Center);
    CaptchaDescription->setText(core::Strings::localized("CaptchaText"));
    box->addSubview(CaptchaDescription);

    CaptchaImage = std::make_shared<ui::ImageView>(
        ui::Rect{(kBoxWidth - kPictureWidth) / 2, 52, kPictureWidth, kPictureHeight});
    CaptchaImage->setContentMode(ui::ContentMode::ScaleAspectFit);
    CaptchaImage->setBackgroundColor(gfx::Color::white());
    box->addSubview(CaptchaImage);

    CaptchaLoading = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
    CaptchaLoading->sizeToFit();
    CaptchaLoading->setCenter(CaptchaImage->center());
    box->addSubview(CaptchaLoading);

    CaptchaText = std::make_shared<ui::TextField>(ui::Rect{40, 110, kBoxWidth - 80, 31});
    CaptchaText->setBorderStyle(ui::TextBorderStyle::RoundedRect);
    CaptchaText->setBackgroundColor(gfx::Color::white());
    CaptchaText->setDelegate(std::static_pointer_cast<CaptchaView>(shared_from_this()));
    box->addSubview(CaptchaText);

    DoneButton = ui::Button::buttonWithType(ui::ButtonType::RoundedRect);
    DoneButton->setFrame({(kBoxWidth - 120) / 2, 148, 120, 32});
    DoneButton->setTitleForState(core::Strings::localized("Done"), ui::ControlStateNormal);
    std::weak_ptr<CaptchaView> weak = std::static_pointer_cast<CaptchaView>(shared_from_this());
    DoneButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto self = weak.lock()) self->DoneButtonClick();
        },
        ui::ControlEventTouchUpInside);
    box->addSubview(DoneButton);

    setFrame(ui::Screen::mainScreen().bounds());
    addSubview(view);
    setAlpha(0);
    setBackgroundColor(gfx::Color::clear());
    if (core::Device::isTablet()) {
        views::observeStatusBarFrame(this, [weak] {
            if (auto self = weak.lock()) self->rotateToStatusBarFrame();
        });
        rotateToStatusBarFrame();
    }
}

void CaptchaView::rotateToStatusBarFrame() {
    views::withoutAnimations([this] {
        int orientation = views::statusBarOrientationValue();
        if (orientation >= 1 && orientation <= 4) {
            ui::Rect screen = views::interfaceBounds();
            setFrame({frame().x(), frame().y(), screen.width(), screen.height()});
            view->setFrame({0, 0, screen.width(), screen.height()});
        }
        view->setNeedsLayout();
        layoutIfNeeded();
    });
}

void CaptchaView::willMoveToSuperview(ui::View* superview) {
    if (superview) setFrame({0, 0, superview->bounds().width(), superview->bounds().height()});
}

void CaptchaView::showWithImageURL(const std::string& url) {
    if (auto parent = superview()) parent->bringSubviewToFront(this);
    CaptchaImage->setImage(gfx::Image());
    CaptchaLoading->startAnimating();
    CaptchaText->setText("");
    showing_ = true;
    CaptchaText->becomeFirstResponder();
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(1); });
    core::logInfo("captcha panel shown");

    if (cancelLoad_) cancelLoad_();
    std::uint64_t generation = ++loadGeneration_;
    std::weak_ptr<CaptchaView> weak = std::static_pointer_cast<CaptchaView>(shared_from_this());
    std::string shownUrl = core::redactUrl(url);
    cancelLoad_ = load_(url, [weak, generation, shownUrl](std::optional<gfx::Image> image, const std::string& error) {
        auto self = weak.lock();
        if (!self || generation != self->loadGeneration_) return;
        self->cancelLoad_ = nullptr;
        if (!image) {
            core::logWarning("captcha picture " + shownUrl + " did not load: " + error);
            return;
        }
        // The spinner keeps running under the picture, as it always has.
        self->CaptchaImage->setImage(*image);
        core::logInfo("captcha picture loaded: " + std::to_string(image->pixelWidth()) + " x " +
                      std::to_string(image->pixelHeight()));
    });
}

void CaptchaView::hide() {
    ui::View::animateWithDurationAnimations(kFadeDuration, [this] { setAlpha(0); });
}

void CaptchaView::DoneButtonClick() {
    if (CaptchaText->isFirstResponder())
        CaptchaText->resignFirstResponder();  // the end of editing answers
    else
        answer();
}

bool CaptchaView::textFieldShouldReturn(ui::TextField& field) {
    if (!field.text().empty()) field.resignFirstResponder();
    return false;
}

void CaptchaView::textFieldDidEndEditing(ui::TextField&) { answer(); }

void CaptchaView::answer() {
    if (!showing_) return;
    showing_ = false;
    std::string text = CaptchaText->text();
    hide();
    if (delegate_) delegate_->captchaDoneWithText(text);
}

namespace {

// Takes the image loader's answer for one captcha picture and hands it on once.
class CaptchaPictureTarget : public ui::View, public TamorImageLoaderTarget {
public:
    explicit CaptchaPictureTarget(CaptchaView::PictureDone done) : done_(std::move(done)) {}
    void setImageForKey(const gfx::Image& image, const std::string&) override {
        auto done = std::exchange(done_, nullptr);
        if (!done) return;
        if (image.isNull())
            done(std::nullopt, "the image loader brought no picture");
        else
            done(image, "");
    }

private:
    CaptchaView::PictureDone done_;
};

}  // namespace

std::function<void()> CaptchaView::loadPictureThroughImageLoader(const std::string& url, PictureDone done) {
    auto loader = TamorImageLoader::Instance();
    auto target = std::make_shared<CaptchaPictureTarget>(done);
    if (gfx::Image cached = loader->getImageFromMemoryForImageViewAndFilterCancel(url, target, std::nullopt, true)) {
        done(cached, "");
        return [] {};
    }
    loader->loadImageAndImageViewAndFilterCancel(url, target, std::nullopt, true);
    // The loader holds its views weakly: the target lives as long as the load may answer.
    return [loader, target] { loader->cancelLoadingForImageView(target); };
}
