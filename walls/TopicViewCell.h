#pragma once
// The second row of a board topic: the avatar and name of who wrote last, the last comment's
// text and its time. The first and last names sit side by side.
#include <memory>
#include <string>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class TopicViewCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "TopicViewCell";

    static std::shared_ptr<TopicViewCell> create();
    TopicViewCell();

    // The first name at (45, 4) as wide as its text, the second 4 points after it.
    void setFirstNameAndSecondName(const std::string& first, const std::string& second);

    std::shared_ptr<ui::Label> firstNameLabel, secondNameLabel, dateLabel, messageLabel;
    std::shared_ptr<ui::ImageView> avatarImage;
};
