#pragma once
// The attachments of one message, post, comment or news item, shown as a block of small views
// inside the host's cell. The host sets the attachments (their frames already computed by the
// model) and builds; the block borrows a view per attachment from the pool under its own GUID,
// places and fills it, loads the pictures (one load per URL and filter, the block itself being
// the loader's target) and routes taps: photos to the photo viewer, documents to the browser,
// places to the map, audio to the player or, for tracks without an address, to the engine.
// Main thread only.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "SDK/model/TamorAttachment.h"
#include "platform/ui/Control.h"
#include "platform/ui/GestureRecognizer.h"
#include "views/ImageViewMy.h"
#include "views/SongView.h"
#include "views/TamorImageLoaderTarget.h"

class TamorImageLoader;

class ChatAttachView : public ui::Control, public TamorImageLoaderTarget, public SongViewDelegate {
public:
    static constexpr double kFadeDuration = 0.3;
    // Space between stacked rows, and between the photos and the first row.
    static constexpr double kRowGap = 6;

    explicit ChatAttachView(const ui::Rect& frame = {});
    ~ChatAttachView() override;

    const TamorList<TamorAttachment>& attachments() const { return attachments_; }
    // Only stores the list: the host builds next.
    void setAttachments(TamorList<TamorAttachment> list) { attachments_ = std::move(list); }

    // The news-feed context handed to the photo viewer (empty outside the feed).
    TamorValue feed;
    TamorValue feed_type;
    TamorValue feed_user;
    TamorValue feed_count;
    // Polls get no row (the comments screen shows its own).
    bool hidePolls = false;

    const std::string& guid() const { return guid_; }
    const std::vector<std::shared_ptr<SongView>>& audios() const { return audios_; }

    // Returns every borrowed view and shows the current list, at this block's width.
    void buildAttachments();

    void setHighlighted(bool highlighted) override;
    void setImageForKey(const gfx::Image& image, const std::string& key) override;
    void needPlayAudio(const std::shared_ptr<TamorAudio>& audio) override;
    void tap(ui::GestureRecognizer& recognizer);
    void attachTapped(const TamorAttachment& attachment);
    void layoutSubviews() override;
    // The block never takes a touch itself, and a label in a row keeps the touch from the
    // views below it: such touches go to the host cell.
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;

    // The static map picture of a place (100 x 50 points at scale 2); empty when no static map
    // service is set.
    static std::string staticMapURL(const TamorGeo& geo);
    // Scheme and host of the static map service, without a trailing slash; empty (the
    // default) shows places without a picture.
    static void setStaticMapHost(std::string host);
    // The static map service's scheme and host ("" when none is set).
    static const std::string& staticMapHost();
    // The image loader the blocks use; the process's loader when none is set (tests set one).
    static void setImageLoader(std::shared_ptr<TamorImageLoader> loader);

private:
    static std::shared_ptr<TamorImageLoader> imageLoader();
    void addTapRecognizer(ui::View& view);
    void loadPicture(const std::shared_ptr<ImageViewMy>& imageView, const std::string& url, const std::string& filter);
    void placeRow(const TamorAttachment& a, std::size_t index, double y, double width, double& offset);
    void placePage(const TamorAttachment& a, int tag, double y, double width, double h);
    void placeDocument(const TamorDocument& doc, int tag, double y, double width, double h);
    void placeMessage(std::size_t index, double y, double width, double h);

    TamorList<TamorAttachment> attachments_;
    std::string guid_;
    std::map<std::string, gfx::Image> dict_;
    std::map<std::string, std::vector<std::shared_ptr<ImageViewMy>>> imageDictionary_;
    std::vector<std::shared_ptr<SongView>> audios_;
};
