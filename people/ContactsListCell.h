#pragma once
// The row of a friends list: avatar, first and last name side by side, the online mark, and in
// a picker a check mark that slides in from the left and pushes the rest right. 54 points high.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class ContactsListCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "ContactsListCell";
    static constexpr double kRowHeight = 54;

    static std::shared_ptr<ContactsListCell> create();
    ContactsListCell();

    // withIndex: the list shows its letter index on the right, which the online mark keeps
    // clear of.
    void setFirstNameAndSecondNameWithIndex(const std::string& first, const std::string& second, bool withIndex);
    void layoutSubviews() override;

    // The row width the cell lays itself out for on this device and orientation.
    static double rowWidth();

    bool withIndex = true;
    std::shared_ptr<ui::ImageView> onlineImage;
    std::shared_ptr<ui::ImageView> checkMarkImage;
    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::Label> firstNameLabel;
    std::shared_ptr<ui::Label> secondNameLabel;
    std::shared_ptr<ui::View> background;
};
