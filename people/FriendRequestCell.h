#pragma once
// A row of the friend requests list: the requester's avatar and name, the city line, the
// message sent with the request, the count and first four avatars of the friends in common,
// and the accept and decline buttons at the bottom.
#include <array>
#include <memory>
#include <string>

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class TamorFriendRequest;

class FriendRequestCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "FriendRequestCell";

    FriendRequestCell();

    // The labels take the names; the last name ends 66 points short of the right edge until
    // the next layout.
    void setFirstNameAndSecondName(const std::string& first, const std::string& second);
    void layoutSubviews() override;

    std::shared_ptr<ui::ImageView> avatarImage;
    std::shared_ptr<ui::Label> firstNameLabel, secondNameLabel, cityLabel, messageLabel, mutualLabel;
    std::shared_ptr<ui::Button> addButton, declineButton;
    std::array<std::shared_ptr<ui::ImageView>, 4> mutualAvatars;  // avatar1Image ... avatar4Image
    std::shared_ptr<TamorFriendRequest> req;
};
