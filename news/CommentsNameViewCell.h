#pragma once
// The author row above the commented object: avatar, name with the online mark, full date.
// The screen fills the avatar; the cell places the mark behind the name.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class CommentsNameViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "CommentsNameViewCell";
    static constexpr double kHeight = 59;
    static std::shared_ptr<CommentsNameViewCell> create();
    CommentsNameViewCell();

    std::shared_ptr<ui::ImageView> avatar1Image;
    std::shared_ptr<ui::Label> timeLabel;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::ImageView> arrowImage;

    void setName(const std::string& name);
    void setOnline(bool online);
    // Seconds since 1970; 0 hides the date.
    void setDate(double date);

    void layoutSubviews() override;
    void setHighlightedAnimated(bool highlighted, bool animated) override;
    void setSelectedAnimated(bool selected, bool animated) override;

private:
    void loadContent();
    void placeOnlineMark(double maxWidth);
};
