#pragma once
// A chat found by the dialogs search: its title beside up to four of its members' faces, laid
// out by how many members it has. 52 points high, like every row of the results.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

class GroupSearchCell : public ui::TableViewCell {
public:
    static constexpr const char* kReuseIdentifier = "GroupSearchCell";

    GroupSearchCell();

    // The frames of the four faces for a chat of `count` members; a face beyond the count is
    // hidden (its frame is empty). No members counts as four.
    static std::array<ui::Rect, 4> avatarFrames(std::size_t count);

    // The title, and the faces of the first members: cached ones load their photo, the others
    // show the placeholder.
    void showChat(const std::string& title, const std::vector<std::int64_t>& members);

    std::shared_ptr<ui::Label> nameLabel;
    std::array<std::shared_ptr<ui::ImageView>, 4> avatarImages;
};
