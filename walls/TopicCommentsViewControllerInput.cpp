// The topic thread's writing half: the view with its hidden input bar, opening and closing
// it, sending a comment with the answered author's mention, the keyboard, and the layout of
// the list and the bar for each device, orientation, keyboard and field height.
#include <algorithm>

#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorUser.h"
#include "people/PeopleHeader.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Strings.h"
#include "platform/gfx/Image.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "storage/APIStorage.h"
#include "views/CommentInputBar.h"
#include "views/ComposedText.h"
#include "walls/BoardRows.h"
#include "walls/GroupsController.h"
#include "walls/TopicCommentsViewController.h"

// --- View

void TopicCommentsViewController::loadView() {
    CContainerViewController::loadView();
    auto me = std::static_pointer_cast<TopicCommentsViewController>(shared_from_this());
    std::weak_ptr<TopicCommentsViewController> weak = me;
    auto root = view();
    root->setBackgroundColor(gfx::Color::rgb255(242, 244, 247));
    const ui::Rect b = root->bounds();
    table = std::make_shared<ui::TableView>(ui::Rect{0, 0, b.width(), b.height()});
    table->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    table->setSeparatorStyle(ui::TableViewCellSeparatorStyle::None);
    table->setDataSource(std::static_pointer_cast<ui::TableViewDataSource>(me));
    table->setDelegate(std::static_pointer_cast<ui::TableViewDelegate>(me));
    root->addSubview(table);

    auto button = [weak](const std::string& title, void (TopicCommentsViewController::*action)()) {
        auto bt = std::make_shared<ui::Button>();
        bt->setTitleForState(title, ui::ControlStateNormal);
        bt->addTargetActionForControlEvents(
            [weak, action](ui::Control&, ui::ControlEvents) {
                if (auto s = weak.lock()) ((*s).*action)();
            },
            ui::ControlEventTouchUpInside);
        return bt;
    };
    const auto bar = comment_input_bar::make(
        b.width(), b.height(), button(core::Strings::localized("Send"), &TopicCommentsViewController::SendButtonPressed));
    DownView = bar.bar;
    ClippingView = bar.clipping;
    MessageBackground = bar.background;
    MessageField = bar.field;
    SendButton = bar.send;
    root->addSubview(DownView);

    BackButton = people_header::button("Back", people_header::Kind::Back, [weak] {
        if (auto s = weak.lock()) s->BackButtonPressed();
    });
    NewMessageButtonView = std::make_shared<ui::View>(ui::Rect{0, 0, 40, 30});
    NewMessageButton = people_header::button("", people_header::Kind::Plain, [weak] {
        if (auto s = weak.lock()) s->newMessageButtonPressed();
    });
    NewMessageButton->setImageForState(gfx::Image::named("plus_white"), ui::ControlStateNormal);
    NewMessageButton->setFrame(NewMessageButtonView->bounds());
    NewMessageButtonView->addSubview(NewMessageButton);
}

void TopicCommentsViewController::viewDidLoad() {
    CContainerViewController::viewDidLoad();
    auto me = std::static_pointer_cast<TopicCommentsViewController>(shared_from_this());
    std::weak_ptr<TopicCommentsViewController> weak = me;
    currentOrientation = core::Device::orientation();
    currentHeight = 34;
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    navigationItem()->setHidesBackButton(true);
    for (const auto& v : std::initializer_list<std::shared_ptr<ui::View>>{SendButton, BackButton, MessageField, table,
                                                                         NewMessageButton})
        v->setExclusiveTouch(true);

    comment_input_bar::setUpField(*MessageField, std::static_pointer_cast<ui::GrowingTextViewDelegate>(me));
    MessageField->internalTextView()->setBackgroundColor(gfx::Color::clear());

    navigationItem()->setLeftBarButtonItem(std::make_shared<ui::BarButtonItem>(BackButton));
    auto tapRecognizer = std::make_shared<ui::TapGestureRecognizer>([weak](ui::GestureRecognizer&) {
        if (auto s = weak.lock()) s->tap();
    });
    tapRecognizer->setCancelsTouchesInView(false);
    tapRecognizer->setDelaysTouchesBegan(false);
    tapRecognizer->setDelaysTouchesEnded(false);
    table->addGestureRecognizer(tapRecognizer);

    setTitleHeader(currentTopic()->title.toString());
    if (currentTopic()->is_closed.toInt64() == 0)
        setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(NewMessageButtonView), false);
    table->reloadData();
    if (table->contentSize().height > table->frame().height())
        table->setContentOffset({0, table->contentSize().height - table->frame().height()});
}

void TopicCommentsViewController::viewWillAppear(bool animated) {
    CContainerViewController::viewWillAppear(animated);
    currentOrientation = core::Device::orientation();
    table->reloadData();
    if (auto nav = navigationController()) nav->setNavigationBarHiddenAnimated(false, true);
    followKeyboard(std::static_pointer_cast<TopicCommentsViewController>(shared_from_this()));
    willAnimateRotationToInterfaceOrientationDuration(currentOrientation, 0);
    if (isFieldEditing) MessageField->becomeFirstResponder();
}

void TopicCommentsViewController::viewWillDisappear(bool animated) {
    CContainerViewController::viewWillDisappear(animated);
    stopFollowingKeyboard();
}

// --- Opening and closing the input

void TopicCommentsViewController::newMessageButtonPressed() {
    if (!table) return;
    setRightBarButtonItemAnimated(nullptr, true);
    table->setContentOffset(table->contentOffset());
    MessageField->becomeFirstResponder();
}

void TopicCommentsViewController::cancelButtonPressed() {
    if (!table) return;
    table->setContentOffset(table->contentOffset());
    setRightBarButtonItemAnimated(std::make_shared<ui::BarButtonItem>(NewMessageButtonView), true);
    MessageField->resignFirstResponder();
    MessageField->setText("");
    replyToCid = TamorValue();
    replyToOwnerUid = TamorValue();
    replyTyUid = TamorValue();
}

void TopicCommentsViewController::tap() { cancelButtonPressed(); }

// --- Sending

std::string TopicCommentsViewController::normalizedText(const std::string& text) { return composed_text::normalized(text); }

std::string TopicCommentsViewController::mentionText(const std::string& text, std::int64_t owner) {
    return composed_text::mentionMarkup(text, owner);
}

void TopicCommentsViewController::SendButtonPressed() {
    if (!MessageField || !comment_input_bar::hasText(MessageField->text())) return;
    auto comment = std::make_shared<TamorComment>();
    comment->date = core::Clock::now();
    std::string text = normalizedText(MessageField->text());
    if (!replyToOwnerUid.empty()) text = mentionText(text, replyToOwnerUid.toInt64());
    comment->text = text;
    comment->from_id = board_rows::signedInMember();
    comment->uid = board_rows::signedInMember();
    comment->reply_to_cid = replyToCid;
    comment->reply_to_uid = replyTyUid;
    comment->calculateSize();
    auto topic = currentTopic();
    GroupsController::sharedController()->addTopicCommentForTidAndGidWithComment(topic->tid.toInt64(), currentGid_, comment);
    replyToCid = TamorValue();
    replyTyUid = TamorValue();
    replyToOwnerUid = TamorValue();
    ++totalCommentsCount;

    // The comment is listed now only where the list shows the topic's end.
    const bool listed = downPosting || static_cast<std::int64_t>(comments.size()) == topic->comments.toInt64();
    std::optional<ui::IndexPath> inserted;
    table->beginUpdates();
    if (listed) {
        comments.push_back(comment);
        inserted = ui::IndexPath{commentSection(), static_cast<int>(comments.size()) - 1};
        table->reloadRowsAtIndexPathsWithRowAnimation({{statusSection(), 0}}, ui::TableViewRowAnimation::Fade);
        table->insertRowsAtIndexPathsWithRowAnimation({*inserted}, ui::TableViewRowAnimation::Fade);
    }
    topic->comments = topic->comments.toInt64() + 1;
    table->endUpdates();

    MessageField->setText("");
    SendButton->setEnabled(false);
    cancelButtonPressed();
    if (inserted) table->scrollToRowAtIndexPathAtScrollPositionAnimated(*inserted, ui::TableViewScrollPosition::Top, true);
    tellDelegate();
}

void TopicCommentsViewController::topicCommentDidAdded(const core::Notification& n) {
    auto comment = n.objectAs<TamorComment>();
    if (!comment || comment->cid.empty()) return;
    if (std::find(comments.begin(), comments.end(), comment) == comments.end()) return;
    commentCids[comment->cid.toInt64()] = comment;
}

// --- Layout

void TopicCommentsViewController::updateInterfaceForOrientationFromTextChange(core::Orientation o, int reason) {
    if (!isViewLoaded() || !DownView) return;
    const bool tablet = core::Device::isTablet();
    const bool landscape = core::isLandscape(o);
    const double S = ui::Screen::mainScreen().bounds().height();
    const double H = view()->bounds().height();
    const double C = currentHeight - 34;
    const double E = 50 + C;
    const double K = landscape ? keyboardL : keyboardP;

    if (reason == 0 || reason == 2) {
        // Measure the field again at the width it is about to have.
        ui::View::setAnimationsEnabled(false);
        const double w = tablet ? 370 : landscape ? S - 110 : 210;
        const ui::Rect held = ClippingView->frame();
        ClippingView->setFrame({39, 17, w, currentHeight - 8});
        MessageField->layoutSubviews();
        MessageField->setText(MessageField->text());
        ClippingView->setFrame(held);
        MessageField->layoutSubviews();
        ui::View::setAnimationsEnabled(true);
    }

    // The phone's view is the screen less the status and navigation bars (H = S - 64 upright,
    // 268 across), so the frames below are the screen's numbers measured from the view.
    ui::Rect down, list;
    double alpha = 1;
    if (tablet) {
        if (isFieldEditing) {
            down = {0, H - 50 - K - exSpace - C, 480, E};
            list = {0, 40, 480, H - 80 - K - exSpace - C};
        } else if (MessageField->isEditing()) {
            down = {0, H - 50 - exSpace - C, 480, E};
            list = {0, 40, 480, H - 80 - exSpace - C};
        } else {
            alpha = 0;
            down = {0, H - 94 - exSpace - C, 480, E};
            list = {0, 40, 480, H - 40};
        }
    } else if (landscape) {
        if (isFieldEditing) {
            down = {0, H - 50 - K - exSpace - C, S, E};
            list = {0, 0, S, H - K - 42 - exSpace - C};
        } else {
            alpha = 0;
            down = {0, H - 50 - exSpace - C, S, E};
            list = {0, 0, S, H};
        }
    } else {
        if (isFieldEditing) {
            down = {0, H - 50 - K - exSpace - C, 320, E};
            list = {0, 0, 320, H - K - 40 - exSpace - C};
        } else {
            alpha = 0;
            down = {0, H - 50 - exSpace - C, 320, E};
            list = {0, 0, 320, H};
        }
    }
    DownView->setAlpha(alpha);
    DownView->setFrame(down);
    table->setFrame(list);
    comment_input_bar::layout({DownView, ClippingView, MessageBackground, MessageField, SendButton}, down.width(),
                              currentHeight, ignoreKeyboard);
}
