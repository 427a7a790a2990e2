#pragma once
// The row of one community in the groups list: its avatar and its name, 52 points high (50 in
// the search results) with a grey line along the bottom.
#include <memory>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class TamorGroup;

class GroupsViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupsViewCell";

    static std::shared_ptr<GroupsViewCell> create();
    GroupsViewCell();

    // Avatar (photo_medium on a scale-2 screen, else photo) and name.
    void showGroup(const TamorGroup& group);
    static std::string avatarUrl(const TamorGroup& group);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::Label> nameLabel;
    std::shared_ptr<ui::View> background;
};
