// The topic thread's reading half: creation, pages in both modes, the table and its rows,
// the comment menu, deleting and keeping the reading position across a rotation.
#include "walls/TopicCommentsViewController.h"

#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/BoardMethods.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "SDK/util/TamorUtilities.h"
#include "people/PeopleHeader.h"
#include "people/PersonRow.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/NavigationController.h"
#include "shell/ScreenExit.h"
#include "shell/MainViewController.h"
#include "shell/ShellNeighbours.h"
#include "shell/iPadMainViewController.h"
#include "storage/APIStorage.h"
#include "views/AvatarURL.h"
#include "walls/BoardRows.h"
#include "walls/CommentsViewCell.h"
#include "walls/GroupsController.h"
#include "walls/GroupsNotifications.h"
#include "walls/GroupsViewCell.h"

namespace {
std::string topicString(const char* key) { return core::Strings::localized(key); }
}  // namespace

std::shared_ptr<TopicCommentsViewController> TopicCommentsViewController::initWithTopicAndGidAndDownPosting(
    const std::shared_ptr<TamorTopic>& topic, std::int64_t gid, bool downPosting) {
    auto screen = std::shared_ptr<TopicCommentsViewController>(new TopicCommentsViewController());
    if (core::Device::isTablet()) {
        screen->keyboardP = 264;
        screen->keyboardL = 352;
    }
    screen->guid = TamorUtilities::generateGUID();
    screen->currentTopic_ = topic ? topic : std::make_shared<TamorTopic>();
    screen->currentGid_ = gid;
    screen->downPosting = downPosting;
    std::weak_ptr<TopicCommentsViewController> weak = screen;
    auto& center = core::NotificationCenter::defaultCenter();
    center.addObserver(screen.get(), kTopicCommentsDidLoaded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->topicCommentsDidLoaded(n);
    });
    center.addObserver(screen.get(), kTopicCommentDidAdded, [weak](const core::Notification& n) {
        if (auto s = weak.lock()) s->topicCommentDidAdded(n);
    });
    screen->requestPage(screen->nextPageOffset());
    screen->setContentSizeForViewInPopover({480, 480});
    return screen;
}

TopicCommentsViewController::~TopicCommentsViewController() {
    core::NotificationCenter::defaultCenter().removeObserver(this);
    core::NotificationCenter::defaultCenter().removeObserver(&keyboardSize);
    TamorAPIController::Instance()->cancelRequestsForGuid(guid);
    if (table) {
        table->setDataSource(std::weak_ptr<ui::TableViewDataSource>());
        table->setDelegate(std::weak_ptr<ui::TableViewDelegate>());
    }
    if (MessageField) MessageField->setDelegate(std::weak_ptr<ui::GrowingTextViewDelegate>());
}

int TopicCommentsViewController::nextPageOffset() const {
    const int listed = static_cast<int>(comments.size());
    if (!downPosting) return listed;
    // Negative when fewer than a page remain above the comments listed.
    return static_cast<int>(currentTopic_->comments.toInt64()) - kPage - listed;
}

void TopicCommentsViewController::requestPage(int offset) {
    // The service refuses a negative offset: a page that would start before the first comment
    // asks from the first for as many as remain, so a short topic still opens at its end.
    int count = kPage;
    if (offset < 0) {
        count += offset;
        offset = 0;
    }
    if (count <= 0) {
        endReached = true;
        return;
    }
    loading = true;
    if (auto request = GroupsController::sharedController()->loadTopicCommentsForTidAndGidWithOffsetAndCount(
            currentTopic_->tid.toInt64(), currentGid_, offset, count))
        TamorAPIController::Instance()->bindRequestToGuid(request, guid);
}

void TopicCommentsViewController::tellDelegate() {
    if (auto d = delegate.lock()) d->topicCommentCountDidChanged(currentTopic_);
}

double TopicCommentsViewController::commentRowHeight(const TamorComment& comment, bool rounded) const {
    const double h = core::isLandscape(currentOrientation) ? comment.heightLandscape : comment.heightPortrait;
    return rounded ? std::ceil(h) : h;
}

// --- Pages

void TopicCommentsViewController::topicCommentsDidLoaded(const core::Notification& n) {
    auto carrier = n.objectAs<board_getComments_req>();
    if (!carrier || carrier->tid.asInt64() != currentTopic_->tid.toInt64() || carrier->gid.asInt64() != currentGid_) return;
    loading = false;
    auto answer = carrier->responseAs<board_getComments_res>();
    bool opening = false;
    if (answer) {
        const std::int64_t offset = carrier->offset.asInt64();
        // The newest page is the one that ends at the topic's last comment.
        opening = downPosting ? currentTopic_->comments.toInt64() == offset + carrier->count.asInt64() : offset == 0;
        if (opening) {
            comments.clear();
            commentCids.clear();
            totalCommentsCount = answer->count.toInt();
        }
    }
    double added = 0;
    if (answer && answer->comments) {
        bool any = false;
        std::vector<std::shared_ptr<TamorComment>> page(answer->comments->begin(), answer->comments->end());
        if (downPosting) std::reverse(page.begin(), page.end());
        for (const auto& comment : page) {
            if (!comment) continue;
            const std::int64_t cid = comment->cid.toInt64();
            if (commentCids.count(cid)) continue;
            if (downPosting) comments.insert(comments.begin(), comment);
            else comments.push_back(comment);
            commentCids[cid] = comment;
            added += commentRowHeight(*comment, false);
            any = true;
        }
        if (!any) endReached = true;
    }
    if (!table) return;
    placingPage_ = downPosting;
    table->reloadData();
    if (!downPosting || !answer || added == 0) {
        placingPage_ = false;
        return;
    }
    if (opening) {
        if (table->contentSize().height > table->frame().height() && !comments.empty())
            table->scrollToRowAtIndexPathAtScrollPositionAnimated({1, static_cast<int>(comments.size()) - 1},
                                                                 ui::TableViewScrollPosition::Top, false);
    } else {
        // The rows on screen stay where they were above the page put in.
        table->setContentOffset({0, table->contentOffset().y + added});
    }
    placingPage_ = false;
}

// --- Table

int TopicCommentsViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int section) {
    if (&t == table.get()) deleteMenu.cancelEditing();
    return section == commentSection() ? static_cast<int>(comments.size()) : 1;
}

double TopicCommentsViewController::tableViewHeightForRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    if (ip.section != commentSection() || ip.row < 0 || static_cast<std::size_t>(ip.row) >= comments.size())
        return kStatusRowHeight;
    return commentRowHeight(*comments[static_cast<std::size_t>(ip.row)], true);
}

ui::TableViewCellPtr TopicCommentsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (ip.section == commentSection() && ip.row >= 0 && static_cast<std::size_t>(ip.row) < comments.size())
        return commentCell(t, ip.row);
    return statusCell(t);
}

ui::TableViewCellPtr TopicCommentsViewController::statusCell(ui::TableView& t) {
    auto cell = t.dequeueReusableCellWithIdentifier("LoadingCell");
    if (!cell) {
        cell = board_rows::statusCell(t, kStatusRowHeight, 12, true);
        auto line = std::make_shared<ui::View>(ui::Rect{0, 43, 568, 1});
        line->setBackgroundColor(gfx::Color::gray(224.0 / 255));
        line->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleTopMargin);
        cell->contentView()->addSubview(line);
    }
    const int listed = static_cast<int>(comments.size());
    if (board_rows::showPaging(*cell, listed, totalCommentsCount, loading, endReached,
                               board_rows::countText(listed, "No comments", "1 comment", "2 comment", "3 comment")) &&
        !loading && !placingPage_)
        requestPage(nextPageOffset());
    return cell;
}

ui::TableViewCellPtr TopicCommentsViewController::commentCell(ui::TableView& t, int row) {
    ui::View::setAnimationsEnabled(false);
    auto cell = std::dynamic_pointer_cast<CommentsViewCell>(t.dequeueReusableCellWithIdentifier(CommentsViewCell::kReuseIdentifier));
    if (!cell) {
        cell = CommentsViewCell::create();
        cell->textLabel()->setText("1");
        cell->textLabel()->setHidden(true);
        deleteMenu.attachToCell(*cell);
        std::weak_ptr<TopicCommentsViewController> weak = std::static_pointer_cast<TopicCommentsViewController>(shared_from_this());
        auto avatarTap = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            auto s = weak.lock();
            if (s && g.view()) s->tapAvatar(g.view()->tag());
        });
        cell->avatar1Image->setUserInteractionEnabled(true);
        cell->avatar1Image->addGestureRecognizer(avatarTap);
    }
    const auto& comment = comments[static_cast<std::size_t>(row)];
    const std::int64_t author = comment->from_id.toInt64();
    cell->avatar1Image->setTag(author);
    cell->contentView()->setTag(row);
    auto storage = APIStorage::sharedStorage();
    std::string avatar;
    if (author <= 0) {
        if (auto group = storage->getGroup(-author)) {
            cell->setName(group->name.toString());
            avatar = GroupsViewCell::avatarUrl(*group);
        } else {
            cell->setName("");
        }
        cell->setOnline(false);
    } else if (auto user = storage->getUser(author)) {
        cell->setName(person_row::fullName(*user));
        avatar = avatar_url::forScreen(*user);
        person_row::showOnlineMark(*cell->onlineImage, *user);
    } else {
        cell->setName("");
        cell->setOnline(false);
    }
    person_row::showAvatar(cell->avatar1Image, avatar);
    cell->setComment(comment);
    ui::View::setAnimationsEnabled(true);
    return cell;
}

void TopicCommentsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, false);
    if (ip.section == commentSection()) openCommentMenuForRow(ip.row);
}

// --- The comment menu

bool TopicCommentsViewController::offersWriteMessage(const TamorComment& comment) const {
    // Only a member can be written to: a negative id would name a multi-user chat.
    const std::int64_t author = comment.from_id.toInt64();
    return author > 0 && author != board_rows::signedInMember();
}

void TopicCommentsViewController::openCommentMenuForRow(int row) {
    if (row < 0 || static_cast<std::size_t>(row) >= comments.size()) return;
    selectedComment = comments[static_cast<std::size_t>(row)];
    std::vector<std::string> buttons{topicString("Answer"), topicString("OpenProfile")};
    if (offersWriteMessage(*selectedComment)) buttons.push_back(topicString("WriteMessage"));
    auto sheet = std::make_shared<ui::ActionSheet>(
        "", std::static_pointer_cast<ui::ActionSheetDelegate>(std::static_pointer_cast<TopicCommentsViewController>(shared_from_this())),
        topicString("Cancel"), "", buttons);
    if (core::Device::isTablet() && table)
        sheet->showFromRectInViewAnimated(table->rectForRowAtIndexPath({commentSection(), row}), table, true);
    else
        sheet->showInView(view());
}

void TopicCommentsViewController::actionSheetDidDismissWithButtonIndex(ui::ActionSheet& sheet, int index) {
    auto comment = selectedComment;
    selectedComment.reset();
    if (!comment || index < 0 || index == sheet.numberOfButtons() - 1) return;
    const std::int64_t author = comment->from_id.toInt64();
    if (index == 0) {
        answerComment(comment);
    } else if (index == 1) {
        board_rows::openOwnerPage(author, *this);
    } else if (index == 2 && offersWriteMessage(*comment)) {
        auto screen = MainViewController::getChatViewControllerForUserOrGroup(TamorValue(author), TamorValue());
        if (!screen) {
            auto dialog = std::make_shared<TamorMessage>();
            dialog->uid = author;
            screen = ShellNeighbours::makeChatScreen(dialog);
        }
        auto me = std::static_pointer_cast<ui::ViewController>(shared_from_this());
        iPadMainViewController::pushViewControllerFromController(screen, me);
        if (!core::Device::isTablet())
            if (auto root = MainViewController::Instance()) root->pushViewControllerAnimated(screen, true);
    }
}

void TopicCommentsViewController::answerComment(const std::shared_ptr<TamorComment>& comment) {
    if (!comment) return;
    const std::int64_t author = comment->from_id.toInt64();
    replyToOwnerUid = author;
    auto storage = APIStorage::sharedStorage();
    std::string name;
    if (author <= 0) {
        if (auto group = storage->getGroup(-author)) name = group->name.toString();
    } else if (auto user = storage->getUser(author)) {
        name = user->first_name.toString();
    }
    if (!name.empty() && MessageField) MessageField->setText(name + ", ");
    // The answered member, for the reply line the comment shows; a community is no member.
    replyTyUid = author > 0 ? TamorValue(author) : TamorValue();
    replyToCid = comment->cid;
    newMessageButtonPressed();
}

void TopicCommentsViewController::tapAvatar(std::int64_t owner) { board_rows::openOwnerPage(owner, *this); }

// --- Deleting

bool TopicCommentsViewController::canDeleteCommentAtRow(int row) const {
    if (row <= 0 || static_cast<std::size_t>(row) >= comments.size()) return false;
    if (auto group = APIStorage::sharedStorage()->getGroup(currentGid_); group && group->is_admin.toBool()) return true;
    return comments[static_cast<std::size_t>(row)]->from_id.toInt64() == board_rows::signedInMember();
}

bool TopicCommentsViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == commentSection() && canDeleteCommentAtRow(ip.row);
}

ui::TableViewCellEditingStyle TopicCommentsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView& t,
                                                                                                 const ui::IndexPath& ip) {
    return tableViewCanEditRowAtIndexPath(t, ip) ? ui::TableViewCellEditingStyle::Delete : ui::TableViewCellEditingStyle::None;
}

void TopicCommentsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView& t, ui::TableViewCellEditingStyle,
                                                                               const ui::IndexPath& ip) {
    if (ip.section != commentSection() || ip.row < 0 || static_cast<std::size_t>(ip.row) >= comments.size()) return;
    auto comment = comments[static_cast<std::size_t>(ip.row)];
    GroupsController::sharedController()->deleteTopicCommentForTidWithCidAndGid(currentTopic_->tid.toInt64(),
                                                                               comment->cid.toInt64(), currentGid_);
    if (!comment->cid.empty()) commentCids.erase(comment->cid.toInt64());
    comments.erase(comments.begin() + ip.row);
    --totalCommentsCount;
    t.beginUpdates();
    t.reloadRowsAtIndexPathsWithRowAnimation({{statusSection(), 0}}, ui::TableViewRowAnimation::Fade);
    t.deleteRowsAtIndexPathsWithRowAnimation({ip}, ui::TableViewRowAnimation::Fade);
    t.endUpdates();
    currentTopic_->comments = currentTopic_->comments.toInt64() - 1;
    tellDelegate();
}

void TopicCommentsViewController::BackButtonPressed() {
    screen_exit::leave(*this);
}

// --- Rotation

unsigned TopicCommentsViewController::supportedInterfaceOrientations() { return ui::InterfaceOrientationMaskAllButUpsideDown; }

void TopicCommentsViewController::willRotateToInterfaceOrientationDuration(core::Orientation o, double) {
    currentRow.reset();
    currentRowOffset = 0;
    if (table) {
        const double top = table->contentOffset().y;
        double bestY = 0;
        for (const auto& ip : table->indexPathsForVisibleRows()) {
            const ui::Rect r = table->rectForRowAtIndexPath(ip);
            if (r.maxY() <= top || r.height() <= 0) continue;
            if (!currentRow || r.minY() < bestY) {
                currentRow = ip;
                bestY = r.minY();
                currentRowOffset = (top - r.minY()) / r.height();
            }
        }
    }
    currentOrientation = o;
    if (table) table->reloadData();
    ignoreKeyboard = true;
}

void TopicCommentsViewController::willAnimateRotationToInterfaceOrientationDuration(core::Orientation o, double duration) {
    ui::View::animateWithDurationAnimations(duration, [this, o] {
        updateInterfaceForOrientationFromTextChange(o, 0);
        if (BackButton) people_header::layoutButton(*BackButton, people_header::Kind::Back, o);
        if (NewMessageButton && NewMessageButtonView) {
            people_header::layoutButton(*NewMessageButton, people_header::Kind::Plain, o);
            ui::Rect f = NewMessageButtonView->frame();
            f.size.height = NewMessageButton->frame().height();
            NewMessageButtonView->setFrame(f);
        }
    });
    if (!currentRow || !table) return;
    // The anchor row's top from the heights of the new orientation.
    auto height = [this](const ui::IndexPath& ip) {
        if (ip.section != commentSection() || static_cast<std::size_t>(ip.row) >= comments.size()) return kStatusRowHeight;
        return commentRowHeight(*comments[static_cast<std::size_t>(ip.row)], false);
    };
    double y = 0;
    if (currentRow->section == commentSection()) {
        if (downPosting) y += kStatusRowHeight;
        for (int r = 0; r < currentRow->row; ++r) y += height({commentSection(), r});
    } else if (!downPosting) {
        for (int r = 0; r < static_cast<int>(comments.size()); ++r) y += height({commentSection(), r});
    }
    y += currentRowOffset * height(*currentRow);
    table->setContentOffset({0, y});
    currentRow.reset();
    currentRowOffset = 0;
}
