#pragma once
// A row of the birthdays list: the friend's avatar, first and last name, and the birthday
// with the age the friend reaches.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class FriendBirthdayCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FriendBirthdayCell";

    FriendBirthdayCell();

    void setFirstNameAndSecondName(const std::string& first, const std::string& second);
    void layoutSubviews() override;

    std::shared_ptr<ui::Label> secondNameLabel, firstNameLabel;
    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::Label> birthdayLabel;
};
