#pragma once
// A row of the friend suggestions list: the person's avatar and name and the add button.
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class TamorUser;

class FriendSuggestionCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FriendSuggestionCell";

    FriendSuggestionCell();

    // The last name ends 50 points before the right edge of the content view.
    void setFirstNameAndSecondName(const std::string& first, const std::string& second);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::Label> firstNameLabel, secondNameLabel;
    std::shared_ptr<ui::Button> addButton;
    std::shared_ptr<TamorUser> record;
};
