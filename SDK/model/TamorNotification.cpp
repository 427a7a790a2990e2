#include "SDK/model/TamorNotification.h"

#include <algorithm>
#include <string_view>

#include "SDK/model/CellLayout.h"
#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorComment.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorReply.h"
#include "SDK/model/TamorTopic.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/text/UIFastLabelLayout.h"

using namespace model;

namespace {

enum class FeedbackKind { None, Members, Post, Comment };
enum class ParentKind { None, Post, Photo, Video, Comment, Topic };

struct TypeRule {
    std::string_view type;
    FeedbackKind feedback;
    ParentKind parent;
};

constexpr TypeRule kRules[] = {
    {"follow", FeedbackKind::Members, ParentKind::None},
    {"friend_accepted", FeedbackKind::Members, ParentKind::None},
    {"mention", FeedbackKind::Post, ParentKind::None},
    {"wall", FeedbackKind::Post, ParentKind::None},
    {"mention_comments", FeedbackKind::Comment, ParentKind::Post},
    {"comment_post", FeedbackKind::Comment, ParentKind::Post},
    {"comment_photo", FeedbackKind::Comment, ParentKind::Photo},
    {"comment_video", FeedbackKind::Comment, ParentKind::Video},
    {"reply_comment", FeedbackKind::Comment, ParentKind::Comment},
    {"reply_topic", FeedbackKind::Comment, ParentKind::Topic},
    {"like_post", FeedbackKind::Members, ParentKind::Post},
    {"copy_post", FeedbackKind::Members, ParentKind::Post},
    {"like_photo", FeedbackKind::Members, ParentKind::Photo},
    {"copy_photo", FeedbackKind::Members, ParentKind::Photo},
    {"like_video", FeedbackKind::Members, ParentKind::Video},
    {"copy_video", FeedbackKind::Members, ParentKind::Video},
    {"like_comment", FeedbackKind::Members, ParentKind::Comment},
};

const TypeRule* ruleFor(const TamorValue& type) {
    if (!type.isString()) return nullptr;
    const std::string& t = type.json().get_ref<const std::string&>();
    for (const auto& r : kRules)
        if (r.type == t) return &r;
    return nullptr;
}

// A missing or ill-kinded object still builds an empty one, as the cells expect an object.
const core::Json& objectOrEmpty(const core::Json& dict, std::string_view key) {
    static const core::Json empty = core::Json::object();
    const core::Json* v = objectAt(dict, key);
    return v ? *v : empty;
}

std::vector<TamorValue> memberIds(const core::Json& dict) {
    std::vector<TamorValue> ids;
    if (const core::Json* list = core::jsonArrayIf(dict, "feedback"))
        for (const auto& e : *list) ids.push_back(readValue(e, "owner_id"));
    return ids;
}

template <class T>
std::shared_ptr<T> as(const auto& v) {
    auto p = std::get_if<std::shared_ptr<T>>(&v);
    return p ? *p : nullptr;
}

}  // namespace

std::shared_ptr<TamorNotification> TamorNotification::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorNotification>();
    o->date = readValue(dict, "date");
    o->type = readValue(dict, "type");
    o->reply = readObject<TamorReply>(dict, "reply");
    if (const TypeRule* rule = ruleFor(o->type)) {
        const core::Json& fb = objectOrEmpty(dict, "feedback");
        switch (rule->feedback) {
            case FeedbackKind::Members: o->feedback = memberIds(dict); break;
            case FeedbackKind::Post: {
                auto post = TamorPost::initWithDictionary(fb);
                // The author is the one who wrote on the wall, at the item's time.
                post->from_id = readValue(fb, "owner_id");
                post->date = o->date;
                o->feedback = post;
                break;
            }
            case FeedbackKind::Comment: o->feedback = TamorComment::initWithDictionary(fb); break;
            case FeedbackKind::None: break;
        }
        const core::Json& pa = objectOrEmpty(dict, "parent");
        switch (rule->parent) {
            case ParentKind::Post: o->parent = TamorPost::initWithDictionary(pa); break;
            case ParentKind::Photo: o->parent = TamorPhoto::initWithDictionary(pa); break;
            case ParentKind::Video: o->parent = TamorVideo::initWithDictionary(pa); break;
            case ParentKind::Comment: o->parent = TamorComment::initWithDictionary(pa); break;
            case ParentKind::Topic: o->parent = TamorTopic::initWithDictionary(pa); break;
            case ParentKind::None: break;
        }
    }
    o->calculateSize();
    return o;
}

void TamorNotification::calculateSize() {
    static const gfx::Font font = gfx::Font::systemFont(14);
    constexpr float kBase = 86;
    heightPortrait = heightLandscape = kBase;
    attrStr = nullptr;
    sizeText = {};
    const ColumnWidths w = narrowTextWidths();
    auto measure = [&](const TamorValue& text, const std::optional<std::vector<FastAttributedStringCustomLink>>& links,
                       float thumb) {
        attrStr = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
            text.toString(), font, links ? *links : std::vector<FastAttributedStringCustomLink>{});
        sizeText = UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
            attrStr, w.portrait - thumb, w.landscape - thumb, false);
    };
    // A cell with a thumbnail beside the text keeps its height until the text outgrows it; one
    // without shows the text alone under the header.
    auto thumbnailRule = [&](float thumb, float base) {
        const float hp = sizeText.portraitSize.height, hl = sizeText.landscapeSize.height;
        if (thumb == 0) {
            heightPortrait = kBase - base + hp;
            heightLandscape = kBase - base + hl;
            return;
        }
        heightPortrait = kBase + std::max(hp - 35, 0.f);
        heightLandscape = kBase + std::max(hl - 35, 0.f);
        if (hl < 34) heightLandscape -= 17;
    };

    const std::string t = type.toString();
    auto comment = as<TamorComment>(feedback);
    if (t == "reply_comment" || t == "reply_topic") {
        if (!comment) return;
        measure(comment->text, comment->customLinks, 0);
        heightPortrait = 68 + sizeText.portraitSize.height;
        heightLandscape = 68 + sizeText.landscapeSize.height;
    } else if (t == "like_comment") {
        heightPortrait = heightLandscape = kBase + 20;
    } else if (t == "wall") {
        auto post = as<TamorPost>(feedback);
        if (!post) return;
        const float thumb = hasPhotoAttachment(post->attachments) ? 58 : 0;
        measure(post->text, post->customLinks, thumb);
        thumbnailRule(thumb, 35);
    } else if (t == "comment_post" || t == "comment_photo" || t == "comment_video") {
        if (!comment) return;
        float thumb = 60;
        if (t == "comment_post") {
            auto post = as<TamorPost>(parent);
            thumb = post && hasPhotoAttachment(post->attachments) ? 58 : 0;
        }
        measure(comment->text, comment->customLinks, thumb);
        thumbnailRule(thumb, 34);
    }
}
