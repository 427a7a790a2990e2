#pragma once
// The row of the Answers list: one feedback item. Who acted (up to four avatars and a name
// line, or the author of a wall post, comment or reply with its text), what they did with the
// time in front, the object acted on as a button right after that text, a small preview of
// it, and the replied or liked text. Taps on an avatar open that wall; the object button and
// the preview open the object. The row height is the item's own, precomputed. Main thread only.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "views/UIFastLabel.h"

class TamorNotification;

class FeedbackViewCell : public ui::TableViewCell, public UIFastLabelDelegate {
public:
    static constexpr const char* kReuseIdentifier = "FeedbackViewCell";

    // A cell with its views in place, as the list makes one.
    static std::shared_ptr<FeedbackViewCell> create();
    FeedbackViewCell();

    void setNotification(const std::shared_ptr<TamorNotification>& notification);
    const std::shared_ptr<TamorNotification>& currentNotification() const { return currentNotification_; }

    // Opens the object acted on.
    void whatButtonClicked();
    // Opens the wall of the owner whose id the tapped avatar carries as its tag.
    void avatarTap(ui::View& avatar);
    void fastLabelDidSelectLink(UIFastLabel& label, const FastAttributedStringCustomLink& link) override;

    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;
    std::shared_ptr<ui::View> hitTest(ui::Point p, const ui::Event* event) override;

    // The action line's time text for date, seen at now (seconds since 1970).
    static std::string timeText(double date, double now);

    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::ImageView> avatar1Image, avatar2Image, avatar3Image, avatar4Image;
    std::shared_ptr<ui::ImageView> typeImage;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<UIFastLabel> whatText;
    std::shared_ptr<ui::Label> whatLabel;
    std::shared_ptr<ui::Button> whatButton;
    std::shared_ptr<ui::ImageView> whatImage;
    std::shared_ptr<ui::Label> commentText;

private:
    void loadContent();
    void awakeFromNib();
    void fillActors(const std::string& type, const char* she, const char* he, const char* they, std::string& action);
    void fillAuthor(std::int64_t authorId, bool groupsToo);

    std::shared_ptr<TamorNotification> currentNotification_;
    std::string actionText_;
};
