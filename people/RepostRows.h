#pragma once
// The rows of the likers' reposts tab: a repost is shown as the post row of the news screens,
// with its last comment below it. Those rows belong to the news screens, which are built on
// this screen's folder, so they come through this interface, installed at start; without it
// the tab shows a plain row of the author and the comment. Main thread only.
#include <cstdint>
#include <functional>
#include <memory>

#include "platform/core/Device.h"
#include "platform/ui/TableView.h"

class TamorNewsfeedComment;

class RepostRows {
public:
    virtual ~RepostRows() = default;
    // The row of a repost whose post carries its last comments; a tap on the author's avatar
    // calls avatarTapped with the author's id (a group's negated).
    virtual ui::TableViewCellPtr rowForRepost(ui::TableView& table, const TamorNewsfeedComment& item,
                                              std::function<void(std::int64_t)> avatarTapped) = 0;
    // The row's height in that orientation: the post's own and the comment strip's.
    virtual double heightForRepost(const TamorNewsfeedComment& item, core::Orientation o) = 0;

    static std::shared_ptr<RepostRows> shared();
    static void setShared(std::shared_ptr<RepostRows> rows);
};
