#include "chat/ChatViewCell.h"

#include <cmath>
#include <ctime>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatPalette.h"
#include "platform/core/Device.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Screen.h"
#include "storage/APIStorage.h"
#include "views/AttachmentEngine.h"
#include "views/TamorImageLoader.h"

namespace {

std::shared_ptr<ui::View> markView(const ui::Rect& frame, const gfx::Color& colour, double radius) {
    auto v = std::make_shared<ui::View>(frame);
    v->setBackgroundColor(colour);
    v->setCornerRadius(radius);
    v->setUserInteractionEnabled(false);
    return v;
}

}  // namespace

void showChatFace(const std::shared_ptr<ui::ImageView>& view, const std::shared_ptr<TamorUser>& user,
                  const std::string& filter, const std::string& placeholder) {
    auto loader = TamorImageLoader::Instance();
    const std::string url = !user ? std::string()
                            : ui::Screen::mainScreen().scale() >= 2 ? user->photo_medium_rec.toString()
                                                                   : user->photo_rec.toString();
    if (!url.empty()) {
        gfx::Image inMemory = loader->getImageFromMemoryForImageViewAndFilterCancel(url, view, filter, true);
        if (!inMemory.isNull()) {
            view->setImage(inMemory);
            return;
        }
    }
    gfx::Image loading = chat_palette::named(placeholder);
    view->setImage(loading);
    if (loading.isNull()) view->setBackgroundColor(chat_palette::kFaceLoading);
    if (url.empty()) {
        loader->cancelLoadingForImageView(view);
        return;
    }
    loader->loadImageAndImageViewAndFilterCancel(url, view, filter, true);
}

// --- ChatViewCell

std::shared_ptr<ChatViewCell> ChatViewCell::create(bool isOut) {
    auto cell = std::make_shared<ChatViewCell>(isOut);
    cell->loadContent();
    return cell;
}

ChatViewCell::ChatViewCell(bool isOut)
    : ui::TableViewCell(ui::TableViewCellStyle::Default, isOut ? kReuseOut : kReuseIn), isOut_(isOut) {}

// Views join the tree only once the cell is owned, so its parts are made here.
void ChatViewCell::loadContent() {
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    backgroundViewUnread = markView({0, 0, 320, 44}, chat_palette::kUnreadBackground, 0);
    backgroundViewUnread->setAutoresizingMask(ui::AutoresizingFlexibleWidth | ui::AutoresizingFlexibleHeight);
    backgroundViewUnread->setAlpha(0);
    contentView()->addSubview(backgroundViewUnread);
    bubbleImage = std::make_shared<ui::ImageView>(ui::Rect{4, 4, 60, 30});
    bubbleImage->setCornerRadius(14);
    contentView()->addSubview(bubbleImage);
    messageLabel2 = std::make_shared<UIFastLabel>(ui::Rect{19, 6, 40, 20});
    messageLabel2->setBackgroundColor(gfx::Color::clear());
    // A tapped link or hashtag in the text comes back here and goes to the link router.
    messageLabel2->setDelegate(std::static_pointer_cast<UIFastLabelDelegate>(self<ChatViewCell>()));
    contentView()->addSubview(messageLabel2);
    attachView = std::make_shared<ChatAttachView>(ui::Rect{19, 30, 40, 10});
    attachView->setHidden(true);
    contentView()->addSubview(attachView);
    timeLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, 60, 21});
    timeLabel->setFont(gfx::Font::systemFont(11));
    timeLabel->setTextColor(chat_palette::kLastSeenText);
    timeLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(timeLabel);
    sentImage = markView({0, 0, 14, 13}, chat_palette::kSent, 6.5);
    sentImage->setAlpha(0);
    contentView()->addSubview(sentImage);
    failButton = std::make_shared<ui::Button>();
    failButton->setFrame({0, 0, 27, 27});
    failButton->setBackgroundColor(chat_palette::kFailed);
    failButton->setCornerRadius(13.5);
    failButton->setTitleForState("!", ui::ControlStateNormal);
    failButton->setAlpha(0);
    failButton->addTargetActionForControlEvents([this](ui::Control&, ui::ControlEvents) { failButtonPressd(); },
                                                ui::ControlEventTouchUpInside);
    contentView()->addSubview(failButton);
    avatarImage = std::make_shared<ui::View>(ui::Rect{2, 0, 28, 29});
    faceImage = std::make_shared<ui::ImageView>(ui::Rect{1, 1, 26, 26});
    faceImage->setCornerRadius(13);
    frameImage = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 28, 29});
    avatarImage->addSubview(faceImage);
    avatarImage->addSubview(frameImage);
    contentView()->addSubview(avatarImage);
    initAsOut(isOut_);
}

void ChatViewCell::initAsOut(bool isOut) {
    isOut_ = isOut;
    avatarImage->setHidden(!(isChat_ && !isOut));
    showBubble(false);
    timeLabel->setTextAlignment(isOut ? ui::TextAlignment::Right : ui::TextAlignment::Left);
    if (!isOut && !avatarTapInstalled_) {
        avatarTapInstalled_ = true;
        avatarImage->setUserInteractionEnabled(true);
        auto tap = std::make_shared<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { tapAvatar(); });
        avatarImage->addGestureRecognizer(tap);
    }
}

void ChatViewCell::showBubble(bool selected) {
    const bool own = mess_ ? isOwn(*mess_) : isOut_;
    const char* name = own ? (selected ? "Blue_Bubble_Selected" : "Blue_Bubble")
                           : (selected ? "Grey_Bubble_Selected" : "Grey_Bubble");
    gfx::Image image = chat_palette::bubble(name);
    bubbleImage->setImage(image);
    if (image.isNull()) {
        bubbleImage->setBackgroundColor(own ? (selected ? chat_palette::kOutBubbleSelected : chat_palette::kOutBubble)
                                            : (selected ? chat_palette::kInBubbleSelected : chat_palette::kInBubble));
    }
}

std::int64_t ChatViewCell::senderOf(const TamorMessage& m) {
    return m.from_id.empty() ? m.uid.toInt64() : m.from_id.toInt64();
}

bool ChatViewCell::isOwn(const TamorMessage& m) {
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    return (me != 0 && senderOf(m) == me) || m.out.toInt() == 1;
}

std::string ChatViewCell::timeText(double date) {
    std::time_t t = static_cast<std::time_t>(date);
    std::tm tm{};
    localtime_r(&t, &tm);
    char buf[32];
    if (TamorAPIController::Instance()->is24hour)
        std::strftime(buf, sizeof buf, "%H:%M", &tm);
    else
        std::strftime(buf, sizeof buf, "%-I:%M %p", &tm);
    return buf;
}

double ChatViewCell::availableWidth(bool editing) {
    double w = 320;
    if (core::Device::isTablet())
        w = 480;
    else if (core::isLandscape(core::Device::orientation()))
        w = ui::Screen::mainScreen().bounds().height();
    return editing ? w - 32 : w;
}

ChatBubbleGeometry ChatViewCell::geometry(const TamorMessage& m, bool isOut, bool isChat, double W, double cellHeight,
                                          double s, double scale) {
    ChatBubbleGeometry g;
    const double A = (isChat && !isOut) ? 30 : 0;
    const double bw = m.sizePortrait.width, bh = m.sizePortrait.height;
    const double tw = m.sizeText.portraitSize.width, th = m.sizeText.portraitSize.height;
    const double textY = scale <= 1 ? 6 : 7;
    if (isOut) {
        g.bubble = {W - bw - A - 6, 4, bw + 3, bh - 8};
        g.text = {g.bubble.x() + 10, textY, tw, th};
        g.avatar = {W - 30, cellHeight - 31, 28, 29};
        g.time = {g.bubble.x() - 62, g.bubble.maxY() - 26, 60, 21};
        g.failButton = {g.bubble.x() - s - 34, g.bubble.maxY() - 28, 27, 27};
        g.sentImage = {g.bubble.x() - s - 24, g.bubble.maxY() - 20, 14, 13};
        g.attachView = {g.bubble.x() + 10, th + 12, bw - 11, bh - th - 24};
    } else {
        g.bubble = {A + 4, 4, bw + 3, bh - 8};
        g.text = {g.bubble.x() + 15, textY, tw, th};
        g.avatar = {2, cellHeight - 31, 28, 29};
        g.time = {g.bubble.maxX() + 2, g.bubble.maxY() - 26, 60, 21};
        g.attachView = {g.bubble.x() + 15, th + 12, bw - 11, bh - th - 24};
    }
    return g;
}

void ChatViewCell::applyGeometry(double width) {
    if (!mess_) return;
    const double s = timeLabel->sizeThatFits({200, 21}).width;
    ChatBubbleGeometry g = geometry(*mess_, isOut_, isChat_, width, bounds().height(), s,
                                    ui::Screen::mainScreen().scale());
    bubbleImage->setFrame(g.bubble);
    messageLabel2->setFrame(g.text);
    avatarImage->setFrame(g.avatar);
    timeLabel->setFrame(g.time);
    if (isOut_) {
        failButton->setFrame(g.failButton);
        failButton->setAlpha(mess_->sendState == TamorMessage::kSendStateFailed ? 1 : 0);
        sentImage->setFrame(g.sentImage);
    } else {
        failButton->setAlpha(0);
    }
    if (!attachView->isHidden()) attachView->setFrame(g.attachView);
}

void ChatViewCell::setMessage(const std::shared_ptr<TamorMessage>& message) {
    if (!message) return;
    timeLabel->setText(timeText(message->date.toDouble()));
    mess_ = message;
    showBubble(selectedMy_);
    updateReadState();
    updateDeleteState();
    if (isChat_ && !isOut_) loadFace();
    if (message->attachments && !message->attachments->empty()) {
        attachView->setHidden(false);
        attachView->setAttachments(message->attachments);
    } else {
        attachView->setHidden(true);
        attachView->setAttachments(std::nullopt);
    }
    // The attachment area takes this message's frame first: its rows are laid out across the
    // width it has when they are built, not the width the previous message left it.
    applyGeometry(availableWidth(false));
    attachView->buildAttachments();
    updateSendProgress();
    messageLabel2->setAttrString(message->body.emptyText() ? nullptr : message->attrStr);
}

void ChatViewCell::loadFace() {
    auto user = APIStorage::sharedStorage()->getUser(senderOf(*mess_));
    avatarImage->setTag(senderOf(*mess_));
    showChatFace(faceImage, user, kFaceFilter, "AvatarLoading_50");
}

void ChatViewCell::updateReadState() {
    if (mess_) backgroundViewUnread->setAlpha(mess_->read_state.toInt() == 0 ? 1 : 0);
}

void ChatViewCell::updateDeleteState() {
    if (mess_) contentView()->setAlpha(mess_->delete_state.toInt() != 0 ? 0.3 : 1);
}

void ChatViewCell::updateSendProgress() {
    if (!mess_) return;
    if (mess_->isSending || mess_->sendState != TamorMessage::kSendStateUnread) {
        failButton->setAlpha(isOut_ && mess_->sendState == TamorMessage::kSendStateFailed ? 1 : 0);
        sentImage->setAlpha(0);
    } else {
        sentImage->setAlpha(1);
        failButton->setAlpha(0);
    }
}

void ChatViewCell::setSelectedMy(bool selected) {
    selectedMy_ = selected;
    showBubble(selected);
    messageLabel2->setTextColorWithLinks(selected ? gfx::Color::white() : gfx::Color::black(), !selected);
    attachView->setHighlighted(selected);
}

void ChatViewCell::setSelectedAnimated(bool selected, bool animated) {
    ui::TableViewCell::setSelectedAnimated(selected, animated);
    attachView->setHighlighted(false);
}

void ChatViewCell::layoutSubviews() {
    ui::TableViewCell::layoutSubviews();
    const bool editing = isEditing();
    // While messages are being chosen a finger anywhere on one chooses it: its links and
    // attachments do not open.
    messageLabel2->setUserInteractionEnabled(!editing);
    attachView->setUserInteractionEnabled(!editing);
    if (editing) {
        timeLabel->setAlpha(0);
        sentImage->setAlpha(0);
    } else {
        timeLabel->setAlpha(1);
        if (mess_ && !mess_->isSending && mess_->sendState == TamorMessage::kSendStateUnread) sentImage->setAlpha(1);
    }
    applyGeometry(availableWidth(editing));
}

void ChatViewCell::tapAvatar() {
    if (!mess_) return;
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->showUser(senderOf(*mess_));
}

void ChatViewCell::failButtonPressd() {
    if (auto d = delegate_.lock()) d->failButtonPressedInCell(mess_, *this);
}

void ChatViewCell::fastLabelDidSelectLink(UIFastLabel&, const FastAttributedStringCustomLink& link) {
    auto engine = AttachmentEngine::shared();
    if (!engine) return;
    engine->setShowFromView(self<ui::View>());
    engine->processLink(link);
}

// --- ChatProgressCell

ChatProgressCell::ChatProgressCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuse) {}

std::shared_ptr<ChatProgressCell> ChatProgressCell::create() {
    auto cell = std::make_shared<ChatProgressCell>();
    cell->loadContent();
    return cell;
}

void ChatProgressCell::loadContent() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    bubbleImage = std::make_shared<ui::ImageView>(ui::Rect{2, 6, 55, 28});
    gfx::Image bubble = chat_palette::bubble("Grey_Bubble");
    bubbleImage->setImage(bubble);
    if (bubble.isNull()) {
        bubbleImage->setBackgroundColor(chat_palette::kInBubble);
        bubbleImage->setCornerRadius(14);
    }
    contentView()->addSubview(bubbleImage);
    dots = std::make_shared<ui::Label>(ui::Rect{0, 0, 55, 28});
    dots->setText("...");
    dots->setTextAlignment(ui::TextAlignment::Center);
    dots->setBackgroundColor(gfx::Color::clear());
    dots->setTextColor(chat_palette::kLastSeenText);
    bubbleImage->addSubview(dots);
    avatarImage = std::make_shared<ui::View>(ui::Rect{2, 5, 28, 29});
    faceImage = std::make_shared<ui::ImageView>(ui::Rect{1, 1, 26, 26});
    faceImage->setCornerRadius(13);
    frameImage = std::make_shared<ui::ImageView>(ui::Rect{0, 0, 28, 29});
    avatarImage->addSubview(faceImage);
    avatarImage->addSubview(frameImage);
    avatarImage->setHidden(true);
    contentView()->addSubview(avatarImage);
}

void ChatProgressCell::setUser(const std::shared_ptr<TamorUser>& user) {
    if (user) {
        bubbleImage->setFrame({36, 6, 55, 28});
        avatarImage->setHidden(false);
        showChatFace(faceImage, user, ChatViewCell::kFaceFilter, "AvatarLoading_50");
    } else {
        avatarImage->setHidden(true);
        bubbleImage->setFrame({2, 6, 55, 28});
    }
}

// --- ChatDateCell

ChatDateCell::ChatDateCell() : ui::TableViewCell(ui::TableViewCellStyle::Default, kReuse) {}

std::shared_ptr<ChatDateCell> ChatDateCell::create() {
    auto cell = std::make_shared<ChatDateCell>();
    cell->loadContent();
    return cell;
}

void ChatDateCell::loadContent() {
    setSelectionStyle(ui::TableViewCellSelectionStyle::None);
    setBackgroundColor(gfx::Color::clear());
    contentView()->setBackgroundColor(gfx::Color::clear());
    dayTimeLabel = std::make_shared<ui::Label>(ui::Rect{0, 0, 320, 20});
    dayTimeLabel->setAutoresizingMask(ui::AutoresizingFlexibleWidth);
    dayTimeLabel->setFont(gfx::Font::boldSystemFont(12));
    dayTimeLabel->setTextColor(chat_palette::kLastSeenText);
    dayTimeLabel->setTextAlignment(ui::TextAlignment::Center);
    dayTimeLabel->setBackgroundColor(gfx::Color::clear());
    contentView()->addSubview(dayTimeLabel);
}
