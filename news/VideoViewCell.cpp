#include "news/VideoViewCell.h"

#include <algorithm>
#include <cstdio>

#include "news/CommentsCellSupport.h"
#include "platform/ui/Application.h"
#include "platform/core/Strings.h"
#include "SDK/util/CountString.h"
#include "views/TamorImageLoader.h"

namespace {

const char* const kQualities[] = {"240", "360", "480", "720", "1080"};
const char* const kPreferred[] = {"480", "720", "360", "240", "1080"};
const gfx::Font kTitleFont("Helvetica-Bold", 15);

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

std::string escapeAttribute(const std::string& s) {
    std::string out;
    for (char c : s) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        default: out += c;
        }
    }
    return out;
}

std::string fileFor(const core::Json& files, const std::string& key) {
    if (!files.is_object() || !files.contains(key) || !files[key].is_string()) return {};
    return files[key].get<std::string>();
}

bool hasExternal(const core::Json& files) { return files.is_object() && files.contains("external"); }

}  // namespace

std::shared_ptr<VideoViewCell> VideoViewCell::create() {
    auto cell = std::make_shared<VideoViewCell>();
    cell->loadContent();
    return cell;
}

VideoViewCell::VideoViewCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuseIdentifier) {}

VideoViewCell::~VideoViewCell() {
    if (moviePlayerController) {
        moviePlayerController->setDidFinish(nullptr);
        moviePlayerController->stop();
    }
}

void VideoViewCell::loadContent() {
    using namespace commentcells;
    setFrame({0, 0, 320, 300});
    contentView()->setFrame(bounds());
    contentView()->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    nameLabel = makeLabel({9, 6, 302, 20}, kTitleFont, gfx::Color::white());
    nameLabel->setNumberOfLines(0);
    videoWebView = std::make_shared<ui::WebView>(ui::Rect{0, 6, 320, 200});
    videoWebView->setBackgroundColor(gfx::Color::black());
    videoWebView->setScrollEnabled(false);
    externalLabel = makeLabel({9, 6, 302, 120}, gfx::Font::systemFont(14), gfx::Color::white());
    externalLabel->setNumberOfLines(0);
    externalLabel->setTextAlignment(ui::TextAlignment::Center);
    externalLabel->setHidden(true);
    preview = makeImageView({0, 6, 320, 200});
    preview->setContentMode(ui::ContentMode::ScaleAspectFit);
    playButton = std::make_shared<ui::Button>();
    playButton->setExclusiveTouch(true);
    std::weak_ptr<VideoViewCell> weak = self<VideoViewCell>();
    playButton->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto cell = weak.lock()) cell->playButtonPressedAction();
        },
        ui::ControlEventTouchUpInside);
    errorLabel = makeLabel({0, 96, 320, 21}, gfx::Font::boldSystemFont(15), gfx::Color::white());
    errorLabel->setTextAlignment(ui::TextAlignment::Center);
    errorLabel->setText(core::Strings::localized("PlaybackError"));
    errorLabel->setHidden(true);
    timeLabel = makeLabel({161, 214, 150, 20}, gfx::Font::systemFont(13), gfx::Color::gray(0.7));
    timeLabel->setTextAlignment(ui::TextAlignment::Right);
    viewsLabel = makeLabel({9, 214, 150, 20}, gfx::Font::systemFont(13), gfx::Color::gray(0.7));
    qualitySegment = std::make_shared<ui::SegmentedControl>();
    qualitySegment->addTargetActionForControlEvents(
        [weak](ui::Control&, ui::ControlEvents) {
            if (auto cell = weak.lock()) cell->qualitySegmentDidSelectSegment();
        },
        ui::ControlEventValueChanged);
    descriptionLabel = makeLabel({9, 240, 302, 20}, kTitleFont, gfx::Color::gray(0.85));
    descriptionLabel->setNumberOfLines(0);
    likeView = std::make_shared<ui::View>(ui::Rect{0, 0, 320, 26});
    likeView->setAutoresizingMask(ui::AutoresizingFlexibleTopMargin);
    likeImage = makeImageView({9, 7, 13, 12}, "WallPost_like_small");
    likeLabel = makeLabel({27, 2, 280, 21}, gfx::Font::systemFont(13), gfx::Color::rgb255(160, 180, 210));
    likeView->addSubview(likeImage);
    likeView->addSubview(likeLabel);
    downLine = makeDownLine(320, 299);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{
             nameLabel, videoWebView, externalLabel, preview, errorLabel, playButton, timeLabel, viewsLabel, qualitySegment,
             descriptionLabel, likeView, downLine})
        contentView()->addSubview(v);
}

std::string VideoViewCell::durationText(std::int64_t s) {
    char buf[32];
    const std::int64_t r = s % 3600;
    if (s > -3600 && s < 3600)
        std::snprintf(buf, sizeof buf, "%d:%02d", static_cast<int>(r / 60), static_cast<int>(r % 60));
    else
        std::snprintf(buf, sizeof buf, "%d:%02d:%02d", static_cast<int>(s / 3600), static_cast<int>(r / 60),
                      static_cast<int>(r % 60));
    return buf;
}

void VideoViewCell::setCurrentVideo(const std::shared_ptr<TamorVideo>& video) {
    preview->setHidden(true);
    errorLabel->setHidden(true);
    playButton->setHidden(true);
    currentVideo_ = video;
    if (!video) return;
    auto L = [](const char* key) { return core::Strings::localized(key); };
    viewsLabel->setText(CountString::getCountStringForNumber(video->views, L("No VideoView"), L("1 VideoView"),
                                                             L("2 VideoView"), L("3 VideoView")));
    timeLabel->setText(durationText(video->duration.toInt64()));
    qualitySegment->removeAllSegments();
    if (hasExternal(video->files)) return;
    preview->setHidden(false);
    playButton->setHidden(false);
    playButton->setImageForState(gfx::Image::named("button_play"), ui::ControlStateNormal);
    const std::string image = video->image.toString();
    auto loader = TamorImageLoader::Instance();
    if (auto cached = loader->getImageFromMemoryForImageViewAndFilterCancel(image, preview, "", true)) {
        preview->setImage(cached);
    } else {
        preview->setImage(gfx::Image());
        loader->loadImageAndImageViewAndFilterCancel(image, preview, "", true);
    }
    for (const char* q : kQualities)
        if (!fileFor(video->files, std::string("mp4_") + q).empty())
            qualitySegment->insertSegmentWithTitleAtIndexAnimated(q, qualitySegment->numberOfSegments(), false);
    if (qualitySegment->numberOfSegments() == 0) {
        playButton->setEnabled(false);
        playButton->setImageForState(gfx::Image::named("button_cannot_play"), ui::ControlStateNormal);
        return;
    }
    playButton->setEnabled(true);
    for (const char* q : kPreferred) {
        for (std::size_t i = 0; i < qualitySegment->numberOfSegments(); ++i) {
            if (qualitySegment->titleForSegmentAtIndex(i) != q) continue;
            qualitySegment->setSelectedSegmentIndex(static_cast<int>(i));
            qualitySegmentDidSelectSegment();
            return;
        }
    }
}

void VideoViewCell::updateLikes() {
    if (!currentVideo_) return;
    const bool any = commentcells::likeCount(currentVideo_->likes) != 0;
    likeView->setHidden(!any);
    if (any) likeLabel->setText(commentcells::likeText(currentVideo_->likes));
}

void VideoViewCell::showExternalPage(const std::string& address, const std::string& page) {
    externalAddress_ = address;
    externalPage = page;
    if (!page.empty())
        videoWebView->loadHTMLStringBaseURL(page, address.find("://") == std::string::npos ? address : std::string());
    else if (!address.empty())
        videoWebView->loadRequest(address);
    if (videoWebView->usesEngine() && (!page.empty() || !address.empty())) {
        // The player page itself plays, in the cell.
        externalLabel->setHidden(true);
        playButton->setHidden(true);
        setNeedsLayout();
        return;
    }
    // Where pages show only as text the player cannot play: say what it is, and let the play
    // control open it.
    std::string text = currentVideo_ ? currentVideo_->title.toString() : std::string();
    if (!address.empty()) text += (text.empty() ? "" : "\n\n") + address;
    externalLabel->setText(text);
    externalLabel->setHidden(text.empty());
    playButton->setHidden(address.empty());
    playButton->setEnabled(!address.empty());
    playButton->setImageForState(gfx::Image::named("button_play"), ui::ControlStateNormal);
    setNeedsLayout();
}

void VideoViewCell::playButtonPressedAction() {
    if (currentVideo_ && hasExternal(currentVideo_->files)) {
        if (!externalAddress_.empty()) ui::Application::sharedApplication().openURL(externalAddress_);
        return;
    }
    playButtonPressed = true;
    preview->setHidden(true);
    playButton->setHidden(true);
    qualitySegmentDidSelectSegment();
}

void VideoViewCell::qualitySegmentDidSelectSegment() {
    if (!playButtonPressed || !currentVideo_) return;
    errorLabel->setHidden(true);
    if (moviePlayerController) {
        moviePlayerController->setDidFinish(nullptr);
        moviePlayerController->stop();
        if (auto v = moviePlayerController->view()) v->removeFromSuperview();
        moviePlayerController.reset();
    }
    const int index = qualitySegment->selectedSegmentIndex();
    if (index < 0) return;
    const std::string quality = qualitySegment->titleForSegmentAtIndex(static_cast<std::size_t>(index));
    playingURL_ = fileFor(currentVideo_->files, "mp4_" + quality);
    moviePlayerController = InCellMoviePlayer::create();
    if (!moviePlayerController) {
        // No player in this build: say so where the picture would be.
        displayError();
        return;
    }
    if (auto v = moviePlayerController->view()) {
        v->setFrame(videoWebView->frame());
        v->setBackgroundColor(gfx::Color::black());
        contentView()->insertSubviewBelowSubview(v, errorLabel.get());
    }
    std::weak_ptr<VideoViewCell> weak = self<VideoViewCell>();
    moviePlayerController->setDidFinish([weak](bool error) {
        if (!error) return;
        if (auto cell = weak.lock()) cell->displayError();
    });
    moviePlayerController->playURL(playingURL_);
}

void VideoViewCell::displayError() { errorLabel->setHidden(false); }

void VideoViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    if (!currentVideo_) return;
    const double A = commentcells::rowWidth();
    ui::Rect c = contentView()->frame();
    c.size.width = A;
    contentView()->setFrame(c);
    double Y = 0;
    const std::string title = currentVideo_->title.toString();
    nameLabel->setHidden(title.empty());
    if (!title.empty()) {
        const double h = commentcells::textHeight(title, nameLabel->font(), A - 18);
        nameLabel->setFrame({9, 6, A - 18, h});
        Y = h + 6;
    }
    const ui::Rect player{0, Y + 6, A, 200};
    videoWebView->setFrame(player);
    errorLabel->setFrame({0, Y + 96, A, 21});
    preview->setFrame(player);
    videoWebView->setHidden(!hasExternal(currentVideo_->files));
    if (hasExternal(currentVideo_->files)) {
        // The text over the upper part of the page, the play control below it.
        externalLabel->setFrame({9, Y + 12, A - 18, 110});
        playButton->setFrame({0, Y + 126, A, 74});
    } else {
        playButton->setFrame(player);
    }
    if (moviePlayerController)
        if (auto v = moviePlayerController->view()) v->setFrame(player);
    timeLabel->setFrame({A - 159, Y + 208, 150, 20});
    viewsLabel->setFrame({9, Y + 208, 150, 20});
    double G = Y + 228;
    const core::Json& files = currentVideo_->files;
    const std::size_t n = files.is_object() ? files.size() : 0;
    if (!hasExternal(files) && n > 1) {
        qualitySegment->setHidden(false);
        qualitySegment->setFrame({(A - 60.0 * static_cast<double>(n)) / 2, G + 6, 60.0 * static_cast<double>(n), 30});
        G += 34;
    } else {
        qualitySegment->setHidden(true);
    }
    const std::string description = currentVideo_->description.toString();
    descriptionLabel->setHidden(description.empty());
    if (!description.empty())
        descriptionLabel->setFrame({9, G + 6, A - 18, commentcells::textHeight(description, descriptionLabel->font(), A - 18)});
    likeView->setFrame({0, bounds().height() - 28, A, 26});
}

std::string VideoViewCell::externalPlayerPage(const std::string& address, const std::string& player) {
    static const char* const kHead =
        "<html><head><style type=\"text/css\">body {background-color: black;color: black;}</style></head>"
        "<body style=\"margin:0\"><center><iframe id=\"";
    const std::string x = lower(address);
    if (x.find(kFirstServiceDomain) != std::string::npos) {
        std::string id;
        std::size_t start = 0;
        while (start <= address.size()) {
            std::size_t end = address.find('?', start);
            if (end == std::string::npos) end = address.size();
            std::string piece = address.substr(start, end - start);
            if (piece.rfind("v=", 0) == 0) {
                for (std::size_t p; (p = piece.find("v=")) != std::string::npos;) piece.erase(p, 2);
                id = piece;
                break;
            }
            start = end + 1;
        }
        if (id.empty()) return {};
        return std::string(kHead) + "ytplayer\" type=\"text/html\" width=\"320\" height=\"200\" src=\"" +
               kFirstServiceEmbed + "/embed/" + escapeAttribute(id) + "?autoplay=1&showinfo=1\" frameborder=\"0\"/></center></body></html>";
    }
    if (x.find(kSecondServiceDomain) != std::string::npos)
        return std::string(kHead) + "vmplayer\" type=\"text/html\" width=\"320\" height=\"200\" src=\"" +
               escapeAttribute(player) +
               "?autoplay=1&showinfo=1\" frameborder=\"0\" webkitAllowFullScreen allowFullScreen/></center></body></html>";
    return {};
}
