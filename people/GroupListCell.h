#pragma once
// The person row of the people lists: avatar, name and online mark right after the name.
// 52 points high.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class TamorUser;

class GroupListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupListCell";
    static constexpr double kRowHeight = 52;

    static std::shared_ptr<GroupListCell> create();
    GroupListCell();

    // The list's look for a new row: hidden text label, white backgrounds, and a grey line at
    // the bottom, lineWidth wide from lineX.
    void prepare(double lineX, double lineWidth);
    // The name, with the online mark placed right after it.
    void setName(const std::string& name);
    // Name, avatar and online mark of a member (the mark always shown when forced).
    void showUser(const TamorUser& user, bool forceOnline = false);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::View> background;
};
