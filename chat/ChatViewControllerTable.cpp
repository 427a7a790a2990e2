// The history table's data source and delegate: the last-seen line, the typing rows, the
// bubbles, the day headers and the history row that pulls older pages; selection mode.
#include <algorithm>
#include <cmath>
#include <numbers>
#include <cstdio>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "chat/ChatHistoryIndex.h"
#include "chat/ChatPalette.h"
#include "chat/ChatViewController.h"
#include "messaging/MessagesController.h"
#include "platform/core/Clock.h"
#include "platform/core/Reachability.h"
#include "platform/core/Strings.h"
#include "platform/ui/ActivityIndicator.h"
#include "shell/MainViewController.h"
#include "storage/APIStorage.h"

namespace {

// The list is drawn upside down and each cell turned back, by an exact half turn: a turn only
// close to it is not axis-aligned, so the table could not size its turned cells to their rows.
constexpr double kCellUpsideDown = std::numbers::pi;
// The parts of the plain cells, found again when a cell is reused.
constexpr int kLastSeenTag = 601;
constexpr int kSpinnerTag = 602;
constexpr int kCountTag = 603;

// Cells are configured without animations and turned back upright at the end.
struct CellConfiguration {
    bool animations = ui::View::areAnimationsEnabled();
    CellConfiguration() { ui::View::setAnimationsEnabled(false); }
    void finish(ui::TableViewCell& cell) {
        cell.setTransform(ui::AffineTransform::rotation(kCellUpsideDown));
        ui::View::setAnimationsEnabled(animations);
    }
};

std::string dayTitle(const std::string& key) {
    int y = 0, m = 0, d = 0;
    if (std::sscanf(key.c_str(), "%d_%d_%d", &y, &m, &d) != 3) return key;
    static const char* kMonths[] = {"January", "February", "March",     "April",   "May",      "June",
                                    "July",    "August",   "September", "October", "November", "December"};
    const std::string month = (m >= 1 && m <= 12) ? core::Strings::localized(kMonths[m - 1]) : std::string();
    std::tm now{};
    std::time_t t = static_cast<std::time_t>(core::Clock::now());
    localtime_r(&t, &now);
    if (y == now.tm_year + 1900) return std::to_string(d) + " " + month;
    return month + " " + std::to_string(d) + ", " + std::to_string(y);
}

}  // namespace

ChatViewController::LastSeen ChatViewController::lastSeenCount(double secondsAgo) {
    const long long d = static_cast<long long>(secondsAgo);
    if (d <= 59) return {d < 2 ? 1 : static_cast<int>(d), "was1s", "was2s", "was3s"};
    const double m = d / 60.0;
    auto whole = [](double v) { return std::max(1, static_cast<int>(v)); };
    if (m < 60) return {whole(m), "was1m", "was2m", "was3m"};
    const double h = m / 60;
    if (h < 24) return {whole(h), "was1h", "was2h", "was3h"};
    const double dy = h / 24;
    if (dy < 30) return {whole(dy), "was1d", "was2d", "was3d"};
    const double mo = dy / 30;
    if (mo < 12) return {whole(mo), "was1mo", "was2mo", "was3mo"};
    return {whole(mo / 12), "was1y", "was2y", "was3y"};
}

std::shared_ptr<TamorMessage> ChatViewController::messageAtIndexPath(const ui::IndexPath& ip) const {
    const int k = static_cast<int>(dialogHistoryKeysArray.size());
    if (!chat_index::isDaySection(k, ip.section)) return nullptr;
    const std::string& key = dialogHistoryKeysArray[static_cast<std::size_t>(chat_index::dayForSection(k, ip.section))];
    auto it = dialogHistoryArray.find(key);
    if (it == dialogHistoryArray.end()) return nullptr;
    const int n = static_cast<int>(it->second.size());
    if (ip.row < 0 || ip.row >= n) return nullptr;
    return it->second[static_cast<std::size_t>(chat_index::messageForRow(n, ip.row))];
}

std::optional<ui::IndexPath> ChatViewController::indexPathOfMessage(const std::shared_ptr<TamorMessage>& message) const {
    if (!message) return std::nullopt;
    const std::string key = chatDayKey(message->date.toDouble());
    auto bucket = dialogHistoryArray.find(key);
    if (bucket == dialogHistoryArray.end()) return std::nullopt;
    auto at = std::find(bucket->second.begin(), bucket->second.end(), message);
    auto keyAt = std::find(dialogHistoryKeysArray.begin(), dialogHistoryKeysArray.end(), key);
    if (at == bucket->second.end() || keyAt == dialogHistoryKeysArray.end()) return std::nullopt;
    const int n = static_cast<int>(bucket->second.size());
    const int k = static_cast<int>(dialogHistoryKeysArray.size());
    return ui::IndexPath{chat_index::sectionForDay(k, static_cast<int>(keyAt - dialogHistoryKeysArray.begin())),
                         chat_index::rowForMessage(n, static_cast<int>(at - bucket->second.begin()))};
}

int ChatViewController::numberOfSectionsInTableView(ui::TableView& t) {
    if (&t != ChatTable.get()) return 1;
    return chat_index::numberOfSections(static_cast<int>(dialogHistoryKeysArray.size()));
}

int ChatViewController::tableViewNumberOfRowsInSection(ui::TableView& t, int section) {
    if (&t != ChatTable.get()) return 0;
    const int k = static_cast<int>(dialogHistoryKeysArray.size());
    if (section == chat_index::kLastSeenSection)
        return (currentUser && currentUser->online.toInt() == 0 && currentUser->uid.toInt64() >= 0) ? 1 : 0;
    if (section == chat_index::kTypingSection) return static_cast<int>(printingUsers.size());
    if (section == chat_index::historySection(k)) return 1;
    if (!chat_index::isDaySection(k, section)) return 0;
    auto it = dialogHistoryArray.find(dialogHistoryKeysArray[static_cast<std::size_t>(chat_index::dayForSection(k, section))]);
    const int n = it == dialogHistoryArray.end() ? 0 : static_cast<int>(it->second.size());
    return n == 0 ? 0 : n + 1;
}

double ChatViewController::tableViewHeightForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (&t != ChatTable.get()) return 44;
    const int k = static_cast<int>(dialogHistoryKeysArray.size());
    if (ip.section == chat_index::kLastSeenSection) return 34;
    if (ip.section == chat_index::kTypingSection) return 38;
    if (ip.section == chat_index::historySection(k)) return 44;
    if (auto m = messageAtIndexPath(ip)) return m->sizePortrait.height;
    return 20;
}

bool ChatViewController::tableViewCanEditRowAtIndexPath(ui::TableView&, const ui::IndexPath& ip) {
    return messageAtIndexPath(ip) != nullptr;
}

ui::TableViewCellEditingStyle ChatViewController::tableViewEditingStyleForRowAtIndexPath(ui::TableView&,
                                                                                         const ui::IndexPath& ip) {
    // The multiple-selection tick for messages; nothing for the other rows.
    return messageAtIndexPath(ip) ? ui::TableViewCellEditingStyle::Insert : ui::TableViewCellEditingStyle::None;
}

ui::TableViewCellPtr ChatViewController::tableViewCellForRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    const int k = static_cast<int>(dialogHistoryKeysArray.size());
    if (ip.section == chat_index::kLastSeenSection) return lastSeenCell(t);
    if (ip.section == chat_index::kTypingSection) return typingCell(t, ip.row);
    if (ip.section == chat_index::historySection(k)) return historyCell(t);
    if (auto m = messageAtIndexPath(ip)) return bubbleCell(t, m, ip);
    return dateCell(t, dialogHistoryKeysArray[static_cast<std::size_t>(chat_index::dayForSection(k, ip.section))]);
}

ui::TableViewCellPtr ChatViewController::lastSeenCell(ui::TableView& t) {
    CellConfiguration configuring;
    auto cell = t.dequeueReusableCellWithIdentifier("ChatWasOnlineCell");
    const double width = t.bounds().width();
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "ChatWasOnlineCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundColor(gfx::Color::clear());
        cell->contentView()->setBackgroundColor(gfx::Color::clear());
        auto container = std::make_shared<ui::View>(ui::Rect{0, 0, width, 34});
        container->setBackgroundColor(gfx::Color::clear());
        container->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        for (int i = 0; i < 4; ++i) {
            auto label = std::make_shared<ui::Label>();
            label->setFont(gfx::Font(i % 2 == 0 ? "Helvetica-Bold" : "Helvetica", 14));
            label->setBackgroundColor(gfx::Color::clear());
            label->setTextColor(chat_palette::kLastSeenText);
            label->setShadowColor(gfx::Color::white(0.6));
            container->addSubview(label);
        }
        container->setTag(kLastSeenTag);
        cell->contentView()->addSubview(container);
    }
    auto container = cell->contentView()->viewWithTag(kLastSeenTag);
    auto label = [&](std::size_t i) { return std::static_pointer_cast<ui::Label>(container->subviews()[i]); };
    if (currentUser) {
        label(0)->setText(currentUser->first_name.toString());
        label(1)->setText(core::Strings::localized(currentUser->sex.toInt() == 1 ? "fwas" : "mwas"));
        LastSeen seen = lastSeenCount(core::Clock::now() - currentUser->last_seen.toDouble());
        label(2)->setText(std::to_string(seen.n));
        label(3)->setText(MainViewController::getCountStringForNumberNoFormatOneStringTwoStringThreeString(
            seen.n, core::Strings::localized(seen.one), core::Strings::localized(seen.two),
            core::Strings::localized(seen.three)));
    }
    double x = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        ui::Size s = label(i)->sizeThatFits({1000, 34});
        label(i)->setFrame({x, 8, s.width, s.height});
        x += s.width + 3;
    }
    const double lineWidth = label(3)->frame().maxX();
    container->setFrame({std::ceil((width - lineWidth) * 0.5), 0, lineWidth, 34});
    configuring.finish(*cell);
    return cell;
}

ui::TableViewCellPtr ChatViewController::typingCell(ui::TableView& t, int row) {
    CellConfiguration configuring;
    auto cell = std::dynamic_pointer_cast<ChatProgressCell>(t.dequeueReusableCellWithIdentifier(ChatProgressCell::kReuse));
    if (!cell) cell = ChatProgressCell::create();
    const int index = chat_index::typingRecordForRow(static_cast<int>(printingUsers.size()), row);
    std::shared_ptr<TamorUser> user;
    if (isMultiChat() && index >= 0 && index < static_cast<int>(printingUsers.size()))
        user = printingUsers[static_cast<std::size_t>(index)]->u;
    cell->setUser(user);
    configuring.finish(*cell);
    return cell;
}

ui::TableViewCellPtr ChatViewController::bubbleCell(ui::TableView& t, const std::shared_ptr<TamorMessage>& message,
                                                    const ui::IndexPath& ip) {
    CellConfiguration configuring;
    const std::int64_t me = core::jsonToInt64(TamorAPIController::Instance()->user_id);
    const bool out = (me != 0 && ChatViewCell::senderOf(*message) == me) || message->out.toInt() == 1;
    auto cell = std::dynamic_pointer_cast<ChatViewCell>(
        t.dequeueReusableCellWithIdentifier(out ? ChatViewCell::kReuseOut : ChatViewCell::kReuseIn));
    if (!cell) {
        cell = ChatViewCell::create(out);
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::Blue);
        cell->textLabel()->setText("1");
        cell->textLabel()->setHidden(true);
        cell->setIsChat(isMultiChat());
        cell->initAsOut(out);
        cell->setDelegate(std::static_pointer_cast<ChatViewController>(shared_from_this()));
        // A press on the bubble opens the message menu.
        std::weak_ptr<ChatViewController> weak = std::static_pointer_cast<ChatViewController>(shared_from_this());
        auto press = std::make_shared<ui::LongPressGestureRecognizer>([weak](ui::GestureRecognizer& g) {
            if (auto self = weak.lock()) self->longPress(g);
        });
        press->minimumPressDuration = 0.6;
        cell->contentView()->addGestureRecognizer(press);
        cell->contentView()->setExclusiveTouch(true);
    }
    if (t.isEditing() && std::find(selectedMessages.begin(), selectedMessages.end(), message) != selectedMessages.end())
        t.selectRowAtIndexPathAnimatedScrollPosition(ip, false, ui::TableViewScrollPosition::None);
    cell->setSelectedMy(selectedMessage && selectedMessage->mid == message->mid);
    cell->setMessage(message);
    // Showing an unread message queues it for marking as read; in the dialog with oneself the
    // member's own messages are unread to them too.
    const bool selfDialog = !isMultiChat() && currentChat_->uid.toInt64() == me;
    if ((!out || selfDialog) && message->read_state.toInt() == 0 && markAsReadAvalible &&
        std::find(markAsReadArr.begin(), markAsReadArr.end(), message) == markAsReadArr.end())
        markAsReadArr.push_back(message);
    configuring.finish(*cell);
    return cell;
}

ui::TableViewCellPtr ChatViewController::dateCell(ui::TableView& t, const std::string& dayKey) {
    CellConfiguration configuring;
    auto cell = std::dynamic_pointer_cast<ChatDateCell>(t.dequeueReusableCellWithIdentifier(ChatDateCell::kReuse));
    if (!cell) cell = ChatDateCell::create();
    cell->dayTimeLabel->setText(dayTitle(dayKey));
    configuring.finish(*cell);
    return cell;
}

ui::TableViewCellPtr ChatViewController::historyCell(ui::TableView& t) {
    CellConfiguration configuring;
    auto cell = t.dequeueReusableCellWithIdentifier("LoadingCell");
    if (!cell) {
        cell = std::make_shared<ui::TableViewCell>(ui::TableViewCellStyle::Default, "LoadingCell");
        cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
        cell->setBackgroundView(std::make_shared<ui::View>());
        auto spinner = std::make_shared<ui::ActivityIndicator>(ui::ActivityIndicatorStyle::Gray);
        spinner->setFrame({(t.bounds().width() - 20) * 0.5, 12, 20, 20});
        spinner->setHidesWhenStopped(true);
        spinner->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        spinner->setTag(kSpinnerTag);
        cell->contentView()->addSubview(spinner);
        auto label = std::make_shared<ui::Label>(ui::Rect{0, 0, t.bounds().width(), 44});
        label->setTextAlignment(ui::TextAlignment::Center);
        label->setBackgroundColor(gfx::Color::clear());
        label->setTextColor(gfx::Color::gray(0.5));
        label->setFont(gfx::Font("HelveticaNeue", 16));
        label->setAutoresizingMask(ui::AutoresizingFlexibleLeftMargin | ui::AutoresizingFlexibleRightMargin);
        label->setTag(kCountTag);
        cell->contentView()->addSubview(label);
    }
    cell->contentView()->setBackgroundColor(gfx::Color::clear());
    cell->backgroundView()->setBackgroundColor(gfx::Color::clear());
    cell->setBackgroundColor(gfx::Color::clear());
    auto spinner = std::static_pointer_cast<ui::ActivityIndicator>(cell->contentView()->viewWithTag(kSpinnerTag));
    auto label = std::static_pointer_cast<ui::Label>(cell->contentView()->viewWithTag(kCountTag));
    if (!endReached || loading) {
        spinner->startAnimating();
        label->setHidden(true);
        if (!loading) {
            if (cacheEnded) {
                // Without network the row keeps spinning and asks again when shown again.
                if (core::Reachability::isReachable()) {
                    requestServicePage(minMid, false);
                    loading = true;
                }
            } else {
                requestCachePage();
                loading = true;
            }
        }
    } else {
        spinner->stopAnimating();
        label->setHidden(false);
        label->setText(MainViewController::getCountStringForNumberNoStringOneStringTwoStringThreeString(
            TamorValue(static_cast<std::int64_t>(loadedMessages.size())), core::Strings::localized("No messages"),
            core::Strings::localized("1 message"), core::Strings::localized("2 message"),
            core::Strings::localized("3 message")));
    }
    configuring.finish(*cell);
    return cell;
}

// --- Selection mode

std::optional<ui::IndexPath> ChatViewController::tableViewWillSelectRowAtIndexPath(ui::TableView& t,
                                                                                   const ui::IndexPath& ip) {
    if (!t.isEditing() || !messageAtIndexPath(ip)) return std::nullopt;
    return ip;
}

void ChatViewController::tableViewDidSelectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (!t.isEditing()) return;
    auto m = messageAtIndexPath(ip);
    if (!m) return;
    if (std::find(selectedMessages.begin(), selectedMessages.end(), m) == selectedMessages.end())
        selectedMessages.push_back(m);
    updateEditButtons();
}

void ChatViewController::tableViewDidDeselectRowAtIndexPath(ui::TableView& t, const ui::IndexPath& ip) {
    if (!t.isEditing()) return;
    auto m = messageAtIndexPath(ip);
    if (!m) return;
    selectedMessages.erase(std::remove(selectedMessages.begin(), selectedMessages.end(), m), selectedMessages.end());
    updateEditButtons();
}

void ChatViewController::updateEditButtons() {
    auto title = [&](const char* key) {
        std::string format = core::Strings::localized(key);
        const std::string count = std::to_string(selectedMessages.size());
        if (auto at = format.find("%d"); at != std::string::npos) format.replace(at, 2, count);
        else if (auto at2 = format.find("%@"); at2 != std::string::npos) format.replace(at2, 2, count);
        return format;
    };
    ForwardEditButton->setTitleForState(title("EditForward"), ui::ControlStateNormal);
    DeleteEditButton->setTitleForState(title("EditDelete"), ui::ControlStateNormal);
    ForwardEditButton->setEnabled(!selectedMessages.empty());
    DeleteEditButton->setEnabled(!selectedMessages.empty());
}
