// The news screen's three tables: their rows and heights, the cells, what a selected row
// opens, the avatar tap, deleting the member's own posts, and what the lists ask of them.
#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/model/TamorVideo.h"
#include "news/CommentsViewController.h"
#include "news/FeedbackUsersViewController.h"
#include "news/FeedbackViewCell.h"
#include "news/NewsNotifications.h"
#include "news/NewsPostAuthor.h"
#include "news/NewsRows.h"
#include "news/NewsViewController.h"
#include "news/WallViewCellWithComment.h"
#include "walls/TopicCommentsViewController.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/MenuController.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/SongSlider.h"
#include "views/SongView.h"

namespace {

std::int64_t signedInMember() { return core::jsonToInt64(TamorAPIController::Instance()->user_id); }

template <class T>
std::shared_ptr<T> parentAs(const TamorNotification& n) {
    if (auto p = std::get_if<std::shared_ptr<T>>(&n.parent)) return *p;
    return nullptr;
}

bool contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

}  // namespace

std::shared_ptr<ui::TableView> NewsViewController::tableFor(NewsList list) const {
    switch (list) {
        case NewsList::Comments: return WallTableComments;
        case NewsList::Feedback: return WallTableFeedback;
        case NewsList::News: break;
    }
    return WallTable;
}

std::optional<NewsList> NewsViewController::listFor(const ui::TableView& table) const {
    if (&table == WallTable.get()) return NewsList::News;
    if (&table == WallTableComments.get()) return NewsList::Comments;
    if (&table == WallTableFeedback.get()) return NewsList::Feedback;
    return std::nullopt;
}

std::shared_ptr<PullToRefreshView> NewsViewController::headerView(NewsList list) const {
    switch (list) {
        case NewsList::Comments: return refreshViewComments;
        case NewsList::Feedback: return refreshViewFeedback;
        case NewsList::News: break;
    }
    return refreshView;
}

// --- What the lists ask of the tables

void NewsViewController::reloadList(NewsList list) {
    if (auto table = tableFor(list)) table->reloadData();
}

double NewsViewController::contentOffsetY(NewsList list) const {
    auto table = tableFor(list);
    return table ? table->contentOffset().y : 0;
}

void NewsViewController::setContentOffsetY(NewsList list, double y) {
    if (auto table = tableFor(list)) table->setContentOffset({0, y});
}

void NewsViewController::animateTopInset(NewsList list, double inset, double seconds, std::function<void()> done) {
    std::weak_ptr<ui::TableView> weak = tableFor(list);
    ui::View::animateWithDurationAnimationsCompletion(
        seconds,
        [weak, inset] {
            if (auto table = weak.lock()) {
                ui::EdgeInsets insets = table->contentInset();
                insets.top = inset;
                table->setContentInset(insets);
            }
        },
        [done](bool) {
            if (done) done();
        });
}

void NewsViewController::showHeader(NewsList list) {
    auto view = headerView(list);
    if (!view) return;
    NewsRefreshHeader copy;
    switch (list) {
        case NewsList::News: copy = pullToRefreshView; break;
        case NewsList::Comments: copy = pullToRefreshViewComments; break;
        case NewsList::Feedback: copy = pullToRefreshViewFeedback; break;
    }
    view->setUpdateTime(copy.updateTime);
    view->setStatus(copy.status);
}

// --- Rows

double NewsViewController::commentsRowHeight(std::size_t index) const {
    const auto& post = newsfeedsComments[index]->post_object;
    return (post ? newsRowHeight(*post, currentOrientation) : 0) + WallViewCellWithComment::kStripHeight;
}

double NewsViewController::feedbackRowHeight(std::size_t index) const {
    const auto& item = feedbacksFiltered[index];
    return news_rows::isLandscapeNumber(currentOrientation) ? item->heightLandscape : item->heightPortrait;
}

int NewsViewController::numberOfSectionsInTableView(ui::TableView& table) {
    return listFor(table) == NewsList::News ? 3 : 2;
}

int NewsViewController::tableViewNumberOfRowsInSection(ui::TableView& table, int section) {
    const auto list = listFor(table);
    if (!list) return 0;
    if (*list == NewsList::News) {
        cancelEditing();
        if (section == 1) return static_cast<int>(newsfeeds.size());
        return 1;
    }
    if (section == 1) return 1;
    return static_cast<int>(*list == NewsList::Comments ? newsfeedsComments.size() : feedbacksFiltered.size());
}

double NewsViewController::tableViewHeightForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto list = listFor(table);
    if (!list) return 0;
    const auto row = static_cast<std::size_t>(ip.row);
    if (*list == NewsList::News) {
        if (ip.section == 0) return kInfoRowHeight;
        if (ip.section == 2 || row >= newsfeeds.size()) return news_rows::kLoadingRowHeight;
        const auto& post = newsfeeds[row]->post_object;
        return post ? newsRowHeight(*post, currentOrientation) : 0;
    }
    if (ip.section == 1) return news_rows::kLoadingRowHeight;
    if (*list == NewsList::Comments) return row < newsfeedsComments.size() ? commentsRowHeight(row) : 0;
    return row < feedbacksFiltered.size() ? feedbackRowHeight(row) : 0;
}

ui::TableViewCellPtr NewsViewController::tableViewCellForRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto list = listFor(table);
    if (!list) return std::make_shared<ui::TableViewCell>();
    const bool animations = ui::View::areAnimationsEnabled();
    ui::View::setAnimationsEnabled(false);
    ui::TableViewCellPtr cell;
    if (*list == NewsList::News) {
        if (ip.section == 0) cell = InfoViewCell;
        else if (ip.section == 1) cell = newsPostCell(table, ip);
        else cell = pagingCell(table, NewsList::News);
    } else if (ip.section == 1) {
        cell = pagingCell(table, *list);
    } else {
        cell = *list == NewsList::Comments ? commentsCell(table, ip) : feedbackCell(table, ip);
    }
    ui::View::setAnimationsEnabled(animations);
    return cell ? cell : std::make_shared<ui::TableViewCell>();
}

ui::TableViewCellPtr NewsViewController::newsPostCell(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<WallViewCell>(table.dequeueReusableCellWithIdentifier(WallViewCell::kReuseIdentifier));
    if (!cell) {
        cell = WallViewCell::create();
        std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
        if (core::Device::isTablet()) {
            std::weak_ptr<WallViewCell> weakCell = cell;
            cell->contentView()->addGestureRecognizer(
                std::make_shared<ui::LongPressGestureRecognizer>([weak, weakCell](ui::GestureRecognizer& g) {
                    auto me = weak.lock();
                    auto row = weakCell.lock();
                    if (!me || !row || g.state() != ui::GestureRecognizer::State::Began || !me->WallTable) return;
                    auto path = me->WallTable->indexPathForCell(row.get());
                    if (!path) return;
                    const ui::Point at = g.locationInView(row.get());
                    me->performEditAt(*path, {at.x + row->frame().x(), at.y + row->frame().y()});
                }));
        }
        cell->avatar1Image->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto me = weak.lock();
            auto view = g.view();
            if (me && view && g.state() == ui::GestureRecognizer::Recognized) me->tapAvatar(*view);
        }));
    }
    const auto& item = newsfeeds[static_cast<std::size_t>(ip.row)];
    const auto& post = item->post_object;
    cell->setSelectionStyle(item->type.toString() == "post" ? ui::TableViewCellSelectionStyle::Blue
                                                            : ui::TableViewCellSelectionStyle::None);
    if (!post) return cell;
    fillPostAuthor(*cell, post->from_id.toInt64());
    cell->setPost(post);
    const std::string type = item->type.toString();
    if (type == "photo" || type == "photo_tag") {
        cell->attachView->feed_count = item->count;
        cell->attachView->feed = item->date;
        cell->attachView->feed_type = item->type;
        cell->attachView->feed_user = item->source_id;
    } else {
        cell->attachView->feed_count = TamorValue();
        cell->attachView->feed = TamorValue();
        cell->attachView->feed_type = TamorValue();
        cell->attachView->feed_user = TamorValue();
    }
    return cell;
}

ui::TableViewCellPtr NewsViewController::commentsCell(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<WallViewCellWithComment>(
        table.dequeueReusableCellWithIdentifier(WallViewCellWithComment::kReuseIdentifier));
    if (!cell) {
        cell = WallViewCellWithComment::create();
        auto background = std::make_shared<ui::View>();
        background->setBackgroundColor(gfx::Color::white());
        background->setUserInteractionEnabled(false);
        cell->setBackgroundView(background);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
        std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
        cell->avatar1Image->addGestureRecognizer(std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto me = weak.lock();
            auto view = g.view();
            if (me && view && g.state() == ui::GestureRecognizer::Recognized) me->tapAvatar(*view);
        }));
    }
    const auto& post = newsfeedsComments[static_cast<std::size_t>(ip.row)]->post_object;
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    if (!post) return cell;
    fillPostAuthor(*cell, post->from_id.toInt64());
    fillLastComment(*cell, *post);
    cell->setPost(post);
    return cell;
}

ui::TableViewCellPtr NewsViewController::feedbackCell(ui::TableView& table, const ui::IndexPath& ip) {
    auto cell = std::dynamic_pointer_cast<FeedbackViewCell>(table.dequeueReusableCellWithIdentifier(FeedbackViewCell::kReuseIdentifier));
    if (!cell) {
        cell = FeedbackViewCell::create();
        auto background = std::make_shared<ui::View>();
        background->setBackgroundColor(gfx::Color::white());
        background->setUserInteractionEnabled(false);
        cell->setBackgroundView(background);
        cell->contentView()->setBackgroundColor(gfx::Color::white());
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    cell->setNotification(feedbacksFiltered[static_cast<std::size_t>(ip.row)]);
    return cell;
}

ui::TableViewCellPtr NewsViewController::pagingCell(ui::TableView& table, NewsList list) {
    auto cell = news_rows::loadingCell(table, list != NewsList::News);
    bool ended = endReached, busy = loading;
    std::size_t count = newsfeeds.size();
    if (list == NewsList::Comments) {
        ended = newsfeedsCommentsendReached;
        busy = newsfeedsCommentsLoading;
        count = newsfeedsComments.size();
    } else if (list == NewsList::Feedback) {
        ended = feedbackEndReached;
        busy = feedbackLoading;
        count = feedbacksFiltered.size();
    }
    if (!ended || busy) {
        news_rows::showLoading(*cell);
        loadOlderPage(list);
    } else {
        news_rows::showText(*cell, news_rows::countText(static_cast<std::int64_t>(count), "No news", "1 news", "2 news", "3 news"));
    }
    return cell;
}

void NewsViewController::tableViewWillDisplayCellForRowAtIndexPath(ui::TableView&, ui::TableViewCell& cell,
                                                                   const ui::IndexPath&) {
    cell.removeAllAnimations();
}

// --- Selection

void NewsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    const auto list = listFor(table);
    const auto row = static_cast<std::size_t>(ip.row);
    auto me = std::static_pointer_cast<NewsViewController>(shared_from_this());
    if (list == NewsList::News && ip.section == 1 && row < newsfeeds.size()) {
        const auto& item = newsfeeds[row];
        if (item->type.toString() == "post" && item->post_object) {
            auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(item->post_object, nullptr, nullptr);
            if (!screen) screen = CommentsViewController::initWithPost(item->post_object);
            if (auto comments = std::dynamic_pointer_cast<CommentsViewController>(screen))
                comments->delegate = std::static_pointer_cast<CommentsViewControllerDelegate>(me);
            news_rows::openScreen(screen, me);
        }
    } else if (list == NewsList::Comments && ip.section == 0 && row < newsfeedsComments.size()) {
        selectComments(row);
    } else if (list == NewsList::Feedback && ip.section == 0 && row < feedbacksFiltered.size()) {
        selectFeedback(row);
    }
    table.deselectRowAtIndexPathAnimated(ip, false);
}

void NewsViewController::selectComments(std::size_t index) {
    const auto& item = newsfeedsComments[index];
    const auto& post = item->post_object;
    if (!post) return;
    auto me = std::static_pointer_cast<NewsViewController>(shared_from_this());
    const std::string type = item->type.toString();
    ui::ViewControllerPtr screen;
    if (type == "post") {
        screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, nullptr, nullptr);
        if (!screen) {
            auto made = CommentsViewController::initWithPost(post);
            made->scrollToDown = true;
            screen = made;
        }
    } else if (type == "photo") {
        if (!post->attachments || post->attachments->empty() || !post->attachments->back()->photo) return;
        auto photo = post->attachments->back()->photo;
        screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(nullptr, photo, nullptr);
        if (!screen) {
            auto made = CommentsViewController::initWithPhoto(photo);
            made->scrollToDown = true;
            screen = made;
        }
    } else if (type == "topic") {
        auto topic = std::make_shared<TamorTopic>();
        topic->tid = post->id;
        topic->title = post->textUnparsed;
        topic->comments = post->comments ? post->comments->count : TamorValue();
        screen = topicThread(topic, -item->source_id.toInt64());
    }
    if (auto comments = std::dynamic_pointer_cast<CommentsViewController>(screen))
        comments->delegate = std::static_pointer_cast<CommentsViewControllerDelegate>(me);
    news_rows::openScreen(screen, me);
}

// The topic's thread already open, else a new one from the topic's newest page; either way the
// news screen hears of its comment count.
ui::ViewControllerPtr NewsViewController::topicThread(const std::shared_ptr<TamorTopic>& topic, std::int64_t gid) {
    auto screen = MainViewController::getTopicCommentsViewControllerForTopicAndGroup(topic, TamorValue(gid));
    if (!screen) screen = TopicCommentsViewController::initWithTopicAndGidAndDownPosting(topic, gid, true);
    if (auto thread = std::dynamic_pointer_cast<TopicCommentsViewController>(screen))
        thread->delegate = std::static_pointer_cast<NewsViewController>(shared_from_this());
    return screen;
}

void NewsViewController::selectFeedback(std::size_t index) {
    const auto& item = feedbacksFiltered[index];
    const std::string type = item->type.toString();
    auto me = std::static_pointer_cast<NewsViewController>(shared_from_this());
    auto commentsOf = [&](const std::shared_ptr<TamorPost>& post, const std::shared_ptr<TamorPhoto>& photo) {
        if (!post && !photo) return;
        auto screen = MainViewController::getCommentsViewControllerForPostOrPhotoOrVideo(post, photo, nullptr);
        if (!screen) screen = post ? CommentsViewController::initWithPost(post) : CommentsViewController::initWithPhoto(photo);
        if (auto comments = std::dynamic_pointer_cast<CommentsViewController>(screen))
            comments->delegate = std::static_pointer_cast<CommentsViewControllerDelegate>(me);
        news_rows::openScreen(screen, me);
    };
    auto playVideo = [&](const std::shared_ptr<TamorVideo>& video) {
        auto engine = AttachmentEngine::shared();
        if (!video || !engine) return;
        engine->setShowFromView(view());
        engine->showVideoAccessKey(video->owner_id.toString() + "_" + video->vid.toString(), video->access_key);
    };
    if (item->type.emptyText() || contains(type, "like") || type == "follow" || type == "friend_accepted") {
        std::vector<TamorValue> ids;
        if (auto list = std::get_if<std::vector<TamorValue>>(&item->feedback)) ids = *list;
        if (ids.size() == 1) {
            news_rows::openWall(ids[0].toInt64(), view(), false);
            return;
        }
        news_rows::openScreen(FeedbackUsersViewController::initWithArray(ids), me);
    } else if (type == "wall") {
        if (auto post = std::get_if<std::shared_ptr<TamorPost>>(&item->feedback)) commentsOf(*post, nullptr);
    } else if (type == "comment_post") {
        commentsOf(parentAs<TamorPost>(*item), nullptr);
    } else if (type == "comment_photo") {
        commentsOf(nullptr, parentAs<TamorPhoto>(*item));
    } else if (type == "comment_video") {
        playVideo(parentAs<TamorVideo>(*item));
    } else if (type == "reply_comment") {
        auto comment = parentAs<TamorComment>(*item);
        if (!comment) return;
        if (comment->video) playVideo(comment->video);
        else commentsOf(comment->post, comment->post ? nullptr : comment->photo);
    } else if (type == "reply_topic") {
        auto topic = parentAs<TamorTopic>(*item);
        if (!topic) return;
        news_rows::openScreen(topicThread(topic, std::abs(topic->owner_id.toInt64())), me);
    }
}

void NewsViewController::tapAvatar(ui::View& avatar) { news_rows::openWall(avatar.tag(), view()); }

// --- Deleting the member's own posts

ui::TableViewCellEditingStyle NewsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView& table,
                                                                                        const ui::IndexPath& ip) {
    if (listFor(table) != NewsList::News || ip.section != 1) return ui::TableViewCellEditingStyle::None;
    const auto row = static_cast<std::size_t>(ip.row);
    if (row >= newsfeeds.size()) return ui::TableViewCellEditingStyle::None;
    const auto& item = newsfeeds[row];
    if (item->type.toString() != "post" || !item->post_object) return ui::TableViewCellEditingStyle::None;
    return item->post_object->from_id.toInt64() == signedInMember() ? ui::TableViewCellEditingStyle::Delete
                                                                     : ui::TableViewCellEditingStyle::None;
}

bool NewsViewController::tableViewCanEditRowAtIndexPath(ui::TableView& table, const ui::IndexPath& ip) {
    if (tableViewEditingStyleForRowAtIndexPath(table, ip) != ui::TableViewCellEditingStyle::Delete) return false;
    auto cell = std::dynamic_pointer_cast<WallViewCell>(table.cellForRowAtIndexPath(ip));
    if (!cell) return false;
    // A row whose track slider is being dragged keeps the swipe for the slider.
    for (const auto& song : cell->attachView->audios())
        if (song && song->songSlider() && song->songSlider()->isDragging()) return false;
    return true;
}

void NewsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& table, ui::TableViewCellEditingStyle,
                                                                      const ui::IndexPath& ip) {
    const auto row = static_cast<std::size_t>(ip.row);
    if (listFor(table) != NewsList::News || ip.section != 1 || row >= newsfeeds.size()) return;
    auto post = newsfeeds[row]->post_object;
    // The key stays: a later page that still lists the post does not bring it back.
    newsfeeds.erase(newsfeeds.begin() + static_cast<std::ptrdiff_t>(row));
    table.beginUpdates();
    table.reloadRowsAtIndexPathsWithRowAnimation({ui::IndexPath{2, 0}}, ui::TableViewRowAnimation::Fade);
    table.deleteRowsAtIndexPathsWithRowAnimation({ip}, ui::TableViewRowAnimation::Fade);
    if (!table.endUpdates()) table.reloadData();
    if (!post) return;
    source_->deleteWallForPidAndOwner(post->id.toInt64(), post->to_id.empty() ? post->from_id.toInt64() : post->to_id.toInt64());
    core::NotificationCenter::defaultCenter().postValue(kWallPostPerformDelete, post->id.json());
}

void NewsViewController::performEditAt(const ui::IndexPath& ip, ui::Point point) {
    if (!WallTable) return;
    selectedRow = ip;
    if (tableViewEditingStyleForRowAtIndexPath(*WallTable, ip) != ui::TableViewCellEditingStyle::Delete ||
        !tableViewCanEditRowAtIndexPath(*WallTable, ip))
        return;
    view()->becomeFirstResponder();
    auto& menu = ui::MenuController::sharedMenuController();
    std::weak_ptr<NewsViewController> weak = std::static_pointer_cast<NewsViewController>(shared_from_this());
    menu.setMenuItems({ui::MenuItem{core::Strings::localized("Delete"), [weak] {
                                        if (auto me = weak.lock()) me->deleteRow();
                                    }}});
    menu.setTargetRectInView(ui::Rect{point.x - 5, point.y - 5, 10, 10}, WallTable);
    menu.setMenuVisibleAnimated(true, true);
}

void NewsViewController::deleteRow() {
    if (selectedRow && WallTable)
        tableViewCommitEditingStyleForRowAtIndexPath(*WallTable, ui::TableViewCellEditingStyle::Delete, *selectedRow);
    cancelEditing();
}

void NewsViewController::cancelEditing() {
    if (!selectedRow) return;
    ui::MenuController::sharedMenuController().setMenuVisibleAnimated(false, true);
    selectedRow.reset();
}

// --- Drags

void NewsViewController::scrollViewDidScroll(ui::ScrollView& scroll) {
    auto table = dynamic_cast<ui::TableView*>(&scroll);
    if (!table) return;
    if (auto list = listFor(*table)) scrollViewDidScroll(*list, scroll.contentOffset().y);
}

void NewsViewController::scrollViewWillBeginDragging(ui::ScrollView& scroll) {
    auto table = dynamic_cast<ui::TableView*>(&scroll);
    if (!table) return;
    if (auto list = listFor(*table)) scrollViewWillBeginDragging(*list);
}

void NewsViewController::scrollViewDidEndDraggingWillDecelerate(ui::ScrollView& scroll, bool) {
    auto table = dynamic_cast<ui::TableView*>(&scroll);
    if (!table) return;
    if (auto list = listFor(*table)) scrollViewDidEndDragging(*list, scroll.contentOffset().y);
}

// --- Screens opened from the rows

void NewsViewController::postLikeCountDidChanged(const std::shared_ptr<TamorPost>&) { reloadList(NewsList::News); }
void NewsViewController::postCommentCountDidChanged(const std::shared_ptr<TamorPost>&) { reloadList(NewsList::News); }
void NewsViewController::topicCommentCountDidChanged(const std::shared_ptr<TamorTopic>&) { reloadList(NewsList::Comments); }
void NewsViewController::replyControllerDidClosed() { viewWillAppear(false); }
