// The comments screen's rows: the author row, the object row (post, photo or video), the
// paging row and the comments, their cells and what a tap on a row does.
#include <algorithm>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/GroupsMethods.h"
#include "SDK/methods/FriendsMethods.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorUser.h"
#include "news/CommentsCellSupport.h"
#include "news/CommentsNameViewCell.h"
#include "news/CommentsViewController.h"
#include "news/CommentsWallViewCell.h"
#include "news/PhotoViewCell.h"
#include "news/VideoViewCell.h"
#include "SDK/util/CountString.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActivityIndicator.h"
#include "storage/APIStorage.h"
#include "walls/CommentsViewCell.h"
#include "views/AvatarURL.h"
#include "views/TamorImageLoader.h"

namespace {

// The comment row is the one the walls list their comments with.
using CommentRow = CommentsViewCell;

const gfx::Color kPagingText = gfx::Color::rgb255(110, 123, 147);
constexpr int kPagingImageTag = 1, kPagingSpinnerTag = 2, kPagingLabelTag = 3;

// A member's online mark and its pictures.
template <class Cell>
void showAuthor(Cell& cell, const std::shared_ptr<TamorUser>& user, const std::shared_ptr<TamorGroup>& group) {
    if (group) {
        cell.setName(group->name.toString());
        commentcells::bindImage(cell.avatar1Image, avatar_url::forScreen(*group));
        cell.setOnline(false);
        return;
    }
    if (!user) {
        cell.setOnline(false);
        return;
    }
    cell.setName(user->first_name.toString() + " " + user->last_name.toString());
    commentcells::bindImage(cell.avatar1Image, avatar_url::forScreen(*user));
    cell.setOnline(user->online.toInt64() != 0);
    commentcells::setOnlineImages(*cell.onlineImage, user->online_mobile.toInt64() != 0);
}

template <class Recognizer>
std::shared_ptr<Recognizer> addRecognizer(ui::View& view, std::function<void(ui::GestureRecognizer&)> action) {
    auto r = std::make_shared<Recognizer>(std::move(action));
    view.setUserInteractionEnabled(true);
    view.addGestureRecognizer(r);
    return r;
}

}  // namespace

ui::TableViewCellPtr CommentsViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    ui::View::setAnimationsEnabled(false);
    ui::TableViewCellPtr cell;
    if (ip.section == 0) cell = ip.row == 0 ? authorCell(t) : objectCell(t);
    else if (ip.section == 1) cell = pagingCell(t);
    else cell = commentCell(t, ip.row);
    ui::View::setAnimationsEnabled(true);
    return cell;
}

ui::TableViewCellPtr CommentsViewController::authorCell(ui::TableView& t) {
    auto cell = std::dynamic_pointer_cast<CommentsNameViewCell>(t.dequeueReusableCellWithIdentifier(CommentsNameViewCell::kReuseIdentifier));
    if (!cell) cell = CommentsNameViewCell::create();
    std::int64_t id = 0;
    double date = 0;
    if (currentPost_) id = currentPost_->from_id.toInt64(), date = currentPost_->date.toDouble();
    else if (currentPhoto_) id = currentPhoto_->owner_id.toInt64(), date = currentPhoto_->created.toDouble();
    else if (currentVideo_) id = currentVideo_->owner_id.toInt64(), date = currentVideo_->date.toDouble();
    cell->setDate(date);
    auto storage = APIStorage::sharedStorage();
    auto group = id < 1 ? storage->getGroup(-id) : nullptr;
    auto user = id >= 1 ? storage->getUser(id) : nullptr;
    if (group || user) {
        showAuthor(*cell, user, group);
        return cell;
    }
    if (!loadingOwner && id != 0) {
        // One request at a time; the table is built again from the cache when it answers.
        loadingOwner = true;
        std::shared_ptr<TamorRequest> request;
        if (id < 1) {
            auto r = std::make_shared<groups_getById_req>();
            r->gid = -id;
            request = r;
        } else {
            auto r = std::make_shared<users_get_req>();
            r->uids = std::to_string(id);
            r->fields = "uid,first_name,last_name,photo_rec,photo_medium_rec,online,online_mobile,"
                        "can_write_private_message,last_seen,can_post,sex,photo_big";
            request = r;
        }
        std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
        request->setDidFinishBlock([weak](const std::shared_ptr<TamorRequest>& r) {
            auto screen = weak.lock();
            if (!screen) return;
            screen->loadingOwner = false;
            auto storage = APIStorage::sharedStorage();
            if (auto users = r->responseAs<users_get_res>(); users && users->isSuccess() && users->users) {
                for (const auto& u : *users->users) if (u) storage->addUser(u);
            } else if (auto groups = r->responseAs<groups_getById_res>(); groups && groups->isSuccess() && groups->groups) {
                for (const auto& g : *groups->groups) if (g) storage->addGroup(g);
            }
            screen->reloadTable();
        });
        request->setDidFailedBlock([weak](const std::shared_ptr<TamorRequest>&, const core::Error&) {
            if (auto screen = weak.lock()) screen->loadingOwner = false;
        });
        TamorAPIController::Instance()->sendRequest(request);
    }
    cell->setName(core::Strings::localized("LoadingUser"));
    cell->setOnline(false);
    cell->avatar1Image->setImage(gfx::Image::named("AvatarLoading_4"));
    return cell;
}

ui::TableViewCellPtr CommentsViewController::objectCell(ui::TableView& t) {
    std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
    const bool downLineHidden = moreCanBeFetched();
    if (currentPost_) {
        auto cell = std::dynamic_pointer_cast<CommentsWallViewCell>(t.dequeueReusableCellWithIdentifier(CommentsWallViewCell::kReuseIdentifier));
        if (!cell) {
            cell = CommentsWallViewCell::create();
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            cell->attachView->hidePolls = true;
            addRecognizer<ui::TapGestureRecognizer>(*cell->likeLabel, [weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->likeTap();
            });
            auto pressRepost = addRecognizer<ui::LongPressGestureRecognizer>(*cell->cpyMessageLabel, [weak](ui::GestureRecognizer& g) {
                auto s = weak.lock();
                if (s && g.state() == ui::GestureRecognizer::State::Began) s->press(g.locationInView(s->view().get()), true);
            });
            auto press = addRecognizer<ui::LongPressGestureRecognizer>(*cell->messageLabel, [weak](ui::GestureRecognizer& g) {
                auto s = weak.lock();
                if (s && g.state() == ui::GestureRecognizer::State::Began) s->press(g.locationInView(s->view().get()), false);
            });
            press->requireGestureRecognizerToFail(pressRepost);
        }
        if (pollView) {
            pollView->removeFromSuperview();
            cell->setPollView(pollView);
            cell->contentView()->addSubview(pollView);
        }
        cell->downLine->setHidden(downLineHidden);
        cell->setPost(currentPost_);
        return cell;
    }
    if (currentPhoto_) {
        auto cell = std::dynamic_pointer_cast<PhotoViewCell>(t.dequeueReusableCellWithIdentifier(PhotoViewCell::kReuseIdentifier));
        if (!cell) {
            cell = PhotoViewCell::create();
            cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
            addRecognizer<ui::TapGestureRecognizer>(*cell->likeLabel, [weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->likeTap();
            });
            addRecognizer<ui::TapGestureRecognizer>(*cell->image, [weak](ui::GestureRecognizer&) {
                if (auto s = weak.lock()) s->photoTap();
            });
        }
        cell->downLine->setHidden(downLineHidden);
        cell->setPhoto(currentPhoto_);
        return cell;
    }
    if (!videoCell) {
        videoCell = VideoViewCell::create();
        videoCell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        videoCell->contentView()->setBackgroundColor(gfx::Color::black());
        addRecognizer<ui::TapGestureRecognizer>(*videoCell->likeLabel, [weak](ui::GestureRecognizer&) {
            if (auto s = weak.lock()) s->likeTap();
        });
        videoCell->setCurrentVideo(currentVideo_);
        if (currentVideo_ && currentVideo_->files.is_object() && currentVideo_->files.contains("external")) {
            const auto& x = currentVideo_->files["external"];
            const std::string address = x.is_string() ? x.get<std::string>() : std::string();
            videoCell->showExternalPage(address,
                                        VideoViewCell::externalPlayerPage(address, currentVideo_->player.toString()));
        }
        if (currentVideo_) {
            videoCell->nameLabel->setText(currentVideo_->title.toString());
            videoCell->descriptionLabel->setText(currentVideo_->description.toString());
        }
    }
    videoCell->updateLikes();
    videoCell->downLine->setHidden(downLineHidden);
    return videoCell;
}

ui::TableViewCellPtr CommentsViewController::pagingCell(ui::TableView& t) {
    auto cell = t.dequeueReusableCellWithIdentifier("LoadingCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "LoadingCell");
        cell->setFrame({0, 0, 320, 38});
        cell->setBackgroundView(std::make_shared<ui::View>());
        cell->backgroundView()->setBackgroundColor(gfx::Color::clear());
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
        auto image = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 320, 38});
        image->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
        auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
        spinner->setFrame({(cell->bounds().width() - 20) / 2, 9, 20, 20});
        spinner->setHidesWhenStopped(true);
        spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 38});
        label->setLineBreakMode(ui::LineBreakMode::WordWrap);
        label->setHighlightedTextColor(gfx::Color::white());
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clear());
        label->setShadowColor(gfx::Color::white(0.8));
        label->setShadowOffset({0, 1});
        label->setTextColor(kPagingText);
        label->setFont(gfx::Font("Helvetica-Bold", 12));
        label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        image->setTag(kPagingImageTag);
        spinner->setTag(kPagingSpinnerTag);
        label->setTag(kPagingLabelTag);
        cell->contentView()->addSubview(image);
        cell->contentView()->addSubview(spinner);
        cell->contentView()->addSubview(label);
    }
    // A reused row finds its three views again (the cell's own views share the content view).
    auto content = cell->contentView();
    auto image = std::dynamic_pointer_cast<ui::ImageView>(content->viewWithTag(kPagingImageTag));
    auto spinner = std::dynamic_pointer_cast<ui::ActivityIndicator>(content->viewWithTag(kPagingSpinnerTag));
    auto label = std::dynamic_pointer_cast<ui::Label>(content->viewWithTag(kPagingLabelTag));
    if (!image || !spinner || !label) return cell;
    const double width = cell->contentView()->bounds().width();
    if (!moreCanBeFetched()) {
        label->setFrame({0, 0, width, 50});
        image->setImage(gfx::Image());
        image->setHighlightedImage(gfx::Image());
        image->setBackgroundColor(gfx::Color::clear());
        spinner->stopAnimating();
        label->setHidden(false);
        label->setTextColor(gfx::Color::gray(0.5));
        label->setFont(gfx::Font("HelveticaNeue", 16));
        label->setShadowOffset({0, 0});
        label->setText(core::Strings::localized("No comments"));
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        return cell;
    }
    image->setImage(gfx::Image::named("WallPost_LoadComments_Bg"));
    image->setHighlightedImage(gfx::Image::named("WallPost_LoadComments_Pressed"));
    label->setFont(gfx::Font("Helvetica-Bold", 12));
    label->setShadowOffset({0, 1});
    label->setTextColor(kPagingText);
    label->setFrame({0, 0, width, 38});
    if (loading) {
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        spinner->startAnimating();
        label->setHidden(true);
        return cell;
    }
    cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
    spinner->stopAnimating();
    label->setHidden(false);
    auto L = [](const char* key) { return core::Strings::localized(key); };
    const auto loaded = static_cast<std::int64_t>(comments.size());
    if (loaded + kPageSize < totalCommentsCount)
        label->setText(CountString::getCountStringForNumber(TamorValue(kPageSize), L("No comments"), L("1 ShowPreviousComment"),
                                                            L("2 ShowPreviousComment"), L("3 ShowPreviousComment")));
    else
        label->setText(CountString::getCountStringForNumber(TamorValue(totalCommentsCount - loaded), L("No comments"),
                                                            L("1 ShowLastComment"), L("2 ShowLastComment"),
                                                            L("3 ShowLastComment")));
    return cell;
}

ui::TableViewCellPtr CommentsViewController::commentCell(ui::TableView& t, int row) {
    auto cell = std::dynamic_pointer_cast<CommentRow>(t.dequeueReusableCellWithIdentifier(CommentRow::kReuseIdentifier));
    if (!cell) {
        cell = CommentRow::create();
        cell->textLabel()->setText("1");
        cell->textLabel()->setHidden(true);
        std::weak_ptr<CommentsViewController> weak = std::static_pointer_cast<CommentsViewController>(self());
        std::weak_ptr<CommentRow> weakCell = cell;
        if (core::Device::isTablet()) {
            addRecognizer<ui::LongPressGestureRecognizer>(*cell->contentView(), [weak, weakCell](ui::GestureRecognizer& g) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c && g.state() == ui::GestureRecognizer::State::Began) s->performEdit(*c, g.locationInView(c.get()));
            });
        } else {
            // The phone offers the reply form on a long press of a comment.
            addRecognizer<ui::LongPressGestureRecognizer>(*cell->contentView(), [weak, weakCell](ui::GestureRecognizer& g) {
                auto s = weak.lock();
                auto c = weakCell.lock();
                if (s && c && g.state() == ui::GestureRecognizer::State::Began && s->NewMessageButton &&
                    s->NewMessageButton->isEnabled())
                    s->openReplyFormForComment(c->currentComment());
            });
        }
        addRecognizer<ui::TapGestureRecognizer>(*cell->avatar1Image, [weak](ui::GestureRecognizer& g) {
            auto s = weak.lock();
            if (s && g.view()) s->tapAvatar(g.view()->tag(), g.view());
        });
        addRecognizer<ui::TapGestureRecognizer>(*cell->likeTouchView, [weak](ui::GestureRecognizer& g) {
            auto s = weak.lock();
            if (s && g.view()) s->likeTapComment(g.view()->tag());
        });
    }
    auto comment = commentForRow(row);
    if (!comment) return cell;
    cell->likeTouchView->setTag(comment->cid.toInt64());
    cell->avatar1Image->setTag(comment->from_id.toInt64());
    cell->contentView()->setTag(row);
    const std::int64_t from = comment->from_id.toInt64();
    auto storage = APIStorage::sharedStorage();
    auto group = from < 1 ? storage->getGroup(-from) : nullptr;
    auto user = from >= 1 ? storage->getUser(from) : nullptr;
    if (group || user) {
        showAuthor(*cell, user, group);
    } else {
        // A reused row must not go on naming the author of the comment it showed before.
        cell->setName("");
        TamorImageLoader::Instance()->cancelLoadingForImageView(cell->avatar1Image);
        cell->avatar1Image->setImage(gfx::Image::named("AvatarLoading_4"));
        cell->setOnline(false);
    }
    if (group) cell->setOnline(false);
    cell->setComment(comment);
    return cell;
}

void CommentsViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    t.deselectRowAtIndexPathAnimated(ip, false);
    if (ip.section == 0 && ip.row == 0) {
        std::int64_t id = 0;
        if (currentPost_) id = currentPost_->from_id.toInt64();
        else if (currentPhoto_) id = currentPhoto_->owner_id.toInt64();
        else if (currentVideo_) id = currentVideo_->owner_id.toInt64();
        openAuthorPage(id);
    } else if (ip.section == 1) {
        loadOlderComments();
    } else if (ip.section == 2) {
        openCommentMenuForRow(ip.row);
    }
}

bool CommentsViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return ip.section == 2 && canDeleteCommentAtRow(ip.row);
}

ui::TableViewCellEditingStyle CommentsViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                             const ui::IndexPath& ip) {
    return ip.section == 2 && canDeleteCommentAtRow(ip.row) ? ui::TableViewCellEditingStyle::Delete
                                                            : ui::TableViewCellEditingStyle::None;
}

void CommentsViewController::tableViewCommitEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                           ui::TableViewCellEditingStyle style,
                                                                           const ui::IndexPath& ip) {
    if (style == ui::TableViewCellEditingStyle::Delete && ip.section == 2) deleteCommentAtRow(ip.row);
}
