#pragma once
// What a wall post's row and a comment's row share: the white background, the author's
// 40-point avatar at the left, the bold name followed by the online mark, and the time line
// along the bottom, with the content view as wide as the list's content. The rows add their
// text, attachments and counters after these views.
#include <memory>
#include <string>

#include "platform/gfx/Color.h"
#include "platform/gfx/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class WallAuthorCell : public ui::TableViewCell {
public:
    // The content width: 480 on the tablet, the long side in phone landscape, else 320.
    static double contentWidth();

    // The name, and the online mark after as much of it as fits 186 points.
    void setName(const std::string& name);
    void setOnline(bool online) { onlineImage->setHidden(!online); }

    std::shared_ptr<ui::View> background;
    std::shared_ptr<ui::ImageView> avatar1Image;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::Label> timeLabel;

    // A text's width in the font, within the limit, whole points.
    static double measuredWidth(const std::string& text, const gfx::Font& font, double limit);
    // The named wall picture; without it, a small rounded mark in the counters' colour.
    static std::shared_ptr<ui::ImageView> makeIcon(const ui::Rect& frame, const std::string& name);

protected:
    explicit WallAuthorCell(std::string reuseIdentifier);
    // Makes the row `height` high and adds its shared views: the name in bold nameSize, the
    // time line timeWidth wide with its top timeRise above the row's bottom.
    void loadAuthorViews(double height, double nameSize, double timeWidth, double timeRise);
    // Stretches the content view to the list's content width and fits the name within it,
    // the online mark after it.
    void layoutAuthorViews();
};
