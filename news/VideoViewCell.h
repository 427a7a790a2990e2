#pragma once
// The commented video at the top of its comments: title, preview with a play button, duration,
// views, a quality control for the MP4 files present, description and like line. Playing
// happens in the row itself; a video offered only as an outside player page shows that page.
#include <memory>
#include <string>

#include "SDK/model/TamorVideo.h"
#include "news/InCellMoviePlayer.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/WebView.h"

class VideoViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "VideoViewCell";
    static std::shared_ptr<VideoViewCell> create();
    VideoViewCell();
    ~VideoViewCell() override;

    // Where the outside player page shows; only for videos offered that way.
    std::shared_ptr<ui::WebView> videoWebView;
    // Over the page while the web view shows pages as text (it plays nothing): the video's
    // title and the page's address; the play button then opens the page in the browser.
    std::shared_ptr<ui::Label> externalLabel;
    std::shared_ptr<ui::Button> playButton;
    std::shared_ptr<ui::Label> errorLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> preview;
    std::shared_ptr<InCellMoviePlayer> moviePlayerController;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> viewsLabel;
    std::shared_ptr<ui::SegmentedControl> qualitySegment;
    std::shared_ptr<ui::Label> descriptionLabel;
    std::shared_ptr<ui::Label> likeLabel;
    std::shared_ptr<ui::View> likeView;
    std::shared_ptr<ui::ImageView> likeImage;
    std::shared_ptr<ui::View> downLine;
    bool playButtonPressed = false;
    // The outside page the row shows (built by the screen), kept for the page view.
    std::string externalPage;
    // Shows the outside player page of address X: the built page when there is one, else X
    // itself; with its text, its link and a play control that opens X.
    void showExternalPage(const std::string& address, const std::string& page);
    const std::string& externalAddress() const { return externalAddress_; }

    const std::shared_ptr<TamorVideo>& currentVideo() const { return currentVideo_; }
    void setCurrentVideo(const std::shared_ptr<TamorVideo>& video);
    void updateLikes();
    void playButtonPressedAction();
    // Plays the selected quality once play was pressed; before that only the selection moves.
    void qualitySegmentDidSelectSegment();
    void displayError();
    // The MP4 address now playing, empty when none.
    const std::string& playingURL() const { return playingURL_; }

    void layoutSubviews() override;

    // "m:ss" under an hour, else "h:mm:ss".
    static std::string durationText(std::int64_t seconds);
    // The HTML page for an outside player address X; empty when X names no known service's
    // video (the row then loads X itself). Values put into the page are escaped.
    static std::string externalPlayerPage(const std::string& address, const std::string& player);
    // The outside services, a setting of the system.
    static constexpr const char* kFirstServiceDomain = "tubeclips.example";
    static constexpr const char* kFirstServiceEmbed = "https://www.tubeclips.example";
    static constexpr const char* kSecondServiceDomain = "vimstream.example";

private:
    void loadContent();
    std::shared_ptr<TamorVideo> currentVideo_;
    std::string playingURL_;
    std::string externalAddress_;
};
