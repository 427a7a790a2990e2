#include "SDK/model/TamorMessage.h"

#include <algorithm>
#include <cmath>

#include "SDK/api/TamorAPIController.h"
#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorPhotoMosaic.h"
#include "SDK/text/UIFastLabelLayout.h"
#include "SDK/util/TamorUtilities.h"
#include "platform/core/Device.h"
#include "platform/gfx/TextLayout.h"

using namespace model;

namespace {

const gfx::Font& bodyFont() {
    static const gfx::Font font("Helvetica", 16.0);
    return font;
}

bool holdsPhoto(const TamorAttachment& a) { return a.photo || a.posted_photo; }

// A wiki page shows its title wrapped in a column of 254 points.
TamorMessage::Size pageTitleSize(const attachment_page& page) {
    if (page.title.emptyText()) return {};
    gfx::TextLayout layout(gfx::AttributedString(page.title.toString(), bodyFont()), 254);
    gfx::Size s = layout.suggestedSize(9999);
    return {static_cast<float>(std::ceil(s.width)), static_cast<float>(std::ceil(s.height))};
}

// The bubble draws a page, a note, a poll and a link as a row of two lines, its kind (or the
// link's title) over its title (or address): with less room than that the two lines were drawn
// over each other. A link without a title is its address alone.
constexpr float kTwoLineRow = 30;
constexpr float kOneLineRow = 16;

TamorMessage::Size noteSize(const attachment_note& note) {
    if (note.title.emptyText()) return {0, kTwoLineRow};
    gfx::TextLayout layout(gfx::AttributedString(note.title.toString(), bodyFont()), 254);
    return {static_cast<float>(std::ceil(layout.suggestedSize(9999).width)), kTwoLineRow};
}

}  // namespace

std::shared_ptr<TamorMessage> TamorMessage::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorMessage>();
    o->fillWithDictionary(dict);
    return o;
}

void TamorMessage::fillWithDictionary(const core::Json& dict) {
    ignoreMidSort = false;
    admin_id = readValue(dict, "admin_id");
    date = readValue(dict, "date");
    title = readText(dict, "title");
    mid = readValue(dict, "mid");
    out = readValue(dict, "out");
    uid = readValue(dict, "uid");
    customLinks.clear();
    bodyUnparsed = readText(dict, "body");
    if (!bodyUnparsed.empty())
        body = TamorValue(TamorUtilities::parseUsersAndGroupsToArray(bodyUnparsed.toString(), &customLinks));
    chat_id = readValue(dict, "chat_id");
    read_state = readValue(dict, "read_state");
    chat_active = readValue(dict, "chat_active");
    users_count = readValue(dict, "users_count");
    from_id = readValue(dict, "from_id");
    sendState = readValue(dict, "sendState").toInt();
    attachString = readValue(dict, "attachString");
    fwdString = readValue(dict, "fwdString");

    attachments = readList<TamorAttachment>(dict, "attachments");

    if (const core::Json* forwards = core::jsonFind(dict, "fwd_messages")) {
        if (!attachments) attachments.emplace();
        fwd_messages.emplace();
        if (forwards->is_array() && level < kMaxForwardLevel) {
            for (const core::Json& entry : *forwards) {
                if (!entry.is_object()) continue;
                auto attachment = std::make_shared<TamorAttachment>();
                attachment->type = "message";
                auto message = std::make_shared<TamorMessage>();
                message->forwarded = true;
                message->level = level + 1;
                message->fillWithDictionary(entry);
                attachment->mess = message;
                fwd_messages->push_back(message);
                attachments->push_back(attachment);
                // The forwarded message's own forwards (already lifted from deeper levels) move
                // up here, so the list ends with every level in depth-first order.
                if (message->attachments) {
                    auto& inner = *message->attachments;
                    for (std::size_t i = 0; i < inner.size();) {
                        if (inner[i] && inner[i]->mess) {
                            attachments->push_back(std::move(inner[i]));
                            inner.erase(inner.begin() + static_cast<std::ptrdiff_t>(i));
                        } else {
                            ++i;
                        }
                    }
                }
            }
        }
    }

    if (const core::Json* g = core::jsonFind(dict, "geo")) {
        if (!attachments) attachments.emplace();
        auto attachment = std::make_shared<TamorAttachment>();
        attachment->type = "geo";
        attachment->geo = TamorGeo::initWithDictionary(*g);
        attachments->push_back(std::move(attachment));
    }

    calculateSize();
}

core::Json TamorMessage::serialize() const {
    core::Json d = core::Json::object();
    put(d, "admin_id", admin_id);
    put(d, "date", date);
    put(d, "title", title);
    put(d, "mid", mid);
    put(d, "out", out);
    put(d, "uid", uid);
    // The text with its mention markup, so that rebuilding finds the same links; a local echo
    // that only has the plain text keeps that.
    put(d, "body", bodyUnparsed.emptyText() ? body : bodyUnparsed);
    put(d, "chat_id", chat_id);
    put(d, "read_state", read_state);
    put(d, "chat_active", chat_active);
    put(d, "users_count", users_count);
    put(d, "from_id", from_id);
    if (sendState == kSendStateFailed) {
        d["sendState"] = sendState;
        put(d, "attachString", attachString);
        put(d, "fwdString", fwdString);
    }
    putList(d, "attachments", attachments);
    putList(d, "fwd_messages", fwd_messages);
    return d;
}

void TamorMessage::updateMessageWithMessage(const TamorMessage& m) {
    auto take = [](TamorValue& mine, const TamorValue& theirs) {
        if (!theirs.empty()) mine = theirs;
    };
    take(admin_id, m.admin_id);
    take(title, m.title);
    take(mid, m.mid);
    take(out, m.out);
    take(body, m.body);
    take(chat_id, m.chat_id);
    take(read_state, m.read_state);
    take(chat_active, m.chat_active);
    take(users_count, m.users_count);
    take(from_id, m.from_id);
}

float TamorMessage::maxTextWidth() const {
    const float L = static_cast<float>(level);
    if (core::Device::isTablet()) {
        if (forwarded) return 345 - 5 * L > 300 ? 345 - 5 * L : 300;
        return TamorAPIController::Instance()->is24hour ? 360 : 350;
    }
    if (forwarded) return 185 - 5 * L > 140 ? 185 - 5 * L : 140;
    return TamorAPIController::Instance()->is24hour ? 200 : 190;
}

void TamorMessage::calculateSize() {
    const float w = maxTextWidth();
    attrStr = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(body.emptyText() ? std::string() : body.toString(),
                                                                              bodyFont(), customLinks);
    sizeText = UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        attrStr, w, w, false);

    float H = sizeText.portraitSize.height;
    float W = 0;
    float B = 0;
    bool photoLast = false;

    if (attachments) {
        auto& list = *attachments;
        std::stable_partition(list.begin(), list.end(), [](const auto& a) { return a && holdsPhoto(*a); });
        TamorPhotoMosaic::processThumbsForWidthHeight(list, forwarded ? w : w + 6, 140.0f);

        for (const auto& a : list) {
            if (!a) continue;
            if (holdsPhoto(*a)) {
                B = std::max(B, a->frame.y + a->frame.height);
                W = std::max(W, a->frame.x + a->frame.width);
                photoLast = true;
                continue;
            }
            H += 6;
            Size size;
            bool shown = true;
            if (a->page) {
                size = pageTitleSize(*a->page);
                size.height = std::max(size.height, kTwoLineRow);
            }
            else if (a->graffiti) size = {100, 50};
            else if (a->audio) size = {w, 45};
            else if (a->video) size = {100, 82};
            else if (a->doc) size = a->doc->thumb.emptyText() ? Size{w, 20} : Size{130, 104};
            else if (a->wall) size = {w, 34};
            else if (a->mess) {
                // A forwarded message shows its own bubble; inside a forwarded one, the lifted
                // forwards are shown by the top message instead.
                if (forwarded) shown = false;
                else size = a->mess->sizePortrait;
            } else if (a->geo) size = {100, 52};
            else if (a->note) size = noteSize(*a->note);
            else if (a->poll) size = {w, kTwoLineRow};
            else if (a->link) size = {w, a->link->title.empty() ? kOneLineRow : kTwoLineRow};
            else shown = false;
            if (!shown) H -= 6;
            a->frame = {0, 0, size.width, size.height};
            H += size.height;
            W = std::max(W, size.width);
            photoLast = false;
        }
    }

    if (B > 0) H += B + 4;
    if (photoLast) H += 4;
    W = std::max(W, sizeText.portraitSize.width);

    if (!forwarded) {
        float height = std::ceil(H + 18);
        sizePortrait = {std::ceil(W + 22), height > 31 ? height : 31.0f};
    } else {
        sizePortrait = {std::ceil(std::max(120.0f, W + 5 * static_cast<float>(level))), std::ceil(H) + 36};
    }
}
