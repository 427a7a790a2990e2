#include "SDK/model/TamorPost.h"

#include <cmath>

#include "SDK/model/CellLayout.h"
#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/text/UIFastLabelLayout.h"
#include "SDK/util/TamorUtilities.h"

using namespace model;

namespace {

// The shown text of a received one: mentions replaced by names, their links collected.
TamorValue parsedText(const TamorValue& unparsed, std::vector<FastAttributedStringCustomLink>& links) {
    if (unparsed.empty()) return {};
    return TamorUtilities::parseUsersAndGroupsToArray(unparsed.toString(), &links);
}

constexpr float kRepostHeader = 22;  // the reposted author's line, and the signer's
constexpr float kFeedChrome = 15 + 30 + 9;
constexpr float kFeedMinimum = 62;

const gfx::Font& feedFont() {
    static const gfx::Font font = gfx::Font::systemFont(14);
    return font;
}

// The attachment frames of a post's block, by the first kind the attachment holds.
AttachmentFrame postAttachmentFrame(TamorAttachment& a, bool postHasText) {
    static const gfx::Font titleFont = gfx::Font::systemFont(12);
    auto titleWidth = [](const TamorValue& title) {
        return title.emptyText() ? 0.f : sizeWithFont(title.toString(), titleFont, 254).width;
    };
    if (a.page) return {true, titleWidth(a.page->title), 30};
    if (a.link) {
        // With text above, the link shows its address only; the title would repeat the text.
        if (postHasText) {
            a.link->title = TamorValue();
            return {true, 0, 16};
        }
        return {true, 0, a.link->title.empty() ? 16.f : 30.f};
    }
    if (a.graffiti) return {true, 100, 50};
    if (a.audio) return {true, 200, 43};
    if (a.video) return {true, 100, 80};
    if (a.doc) return a.doc->thumb.empty() ? AttachmentFrame{true, 200, 20} : AttachmentFrame{true, 130, 100};
    if (a.note) return {true, titleWidth(a.note->title), 30};
    if (a.geo) return {true, 100, 52};
    if (a.poll) return {true, 200, 30};
    return {};
}

}  // namespace

std::shared_ptr<TamorPost> TamorPost::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPost>();
    o->customLinks.emplace();
    o->customLinksCopy.emplace();
    o->id = readValue(dict, "id");
    if (o->id.empty()) o->id = readValue(dict, "post_id");
    o->attachments = readList<TamorAttachment>(dict, "attachments");
    if (auto geo = readObject<TamorGeo>(dict, "geo")) {
        if (!o->attachments) o->attachments.emplace();
        auto a = std::make_shared<TamorAttachment>();
        a->type = "geo";
        a->geo = std::move(geo);
        o->attachments->push_back(std::move(a));
    }
    o->date = readValue(dict, "date");
    o->textUnparsed = readText(dict, "text");
    o->text = parsedText(o->textUnparsed, *o->customLinks);
    o->likes = readObject<TamorLikes>(dict, "likes");
    o->to_id = readValue(dict, "to_id");
    o->from_id = readValue(dict, "from_id");
    if (o->from_id.empty()) o->from_id = readValue(dict, "source_id");
    if (o->to_id.empty()) o->to_id = o->from_id;
    o->reposts = readObject<TamorReposts>(dict, "reposts");
    o->comments = readObject<TamorComments>(dict, "comments");
    o->cpy_textUnparsed = readText(dict, "copy_text");
    o->cpy_text = parsedText(o->cpy_textUnparsed, *o->customLinksCopy);
    o->signer_id = readValue(dict, "signer_id");
    o->cpy_comment_id = readValue(dict, "copy_comment_id");
    o->cpy_commenter_id = readValue(dict, "copy_commenter_id");
    o->post_source = readObject<TamorPostSource>(dict, "post_source");
    o->cpy_post_id = readValue(dict, "copy_post_id");
    o->cpy_owner_id = readValue(dict, "copy_owner_id");
    o->cpy_post_date = readValue(dict, "copy_post_date");
    // A member's own post that names itself as its source, with nothing added, is a plain post.
    if (!o->cpy_owner_id.empty() && o->cpy_owner_id.toInt64() == o->from_id.toInt64() && o->cpy_text.emptyText())
        o->cpy_owner_id = TamorValue();
    o->calculateSize();
    return o;
}

core::Json TamorPost::serialize() const {
    core::Json out = core::Json::object();
    put(out, "id", id);
    put(out, "date", date);
    put(out, "text", textUnparsed);
    putObject(out, "likes", likes);
    put(out, "to_id", to_id);
    put(out, "from_id", from_id);
    putObject(out, "reposts", reposts);
    putObject(out, "comments", comments);
    put(out, "copy_text", cpy_textUnparsed);
    put(out, "signer_id", signer_id);
    putObject(out, "post_source", post_source);
    put(out, "copy_post_id", cpy_post_id);
    put(out, "copy_owner_id", cpy_owner_id);
    put(out, "copy_post_date", cpy_post_date);
    putList(out, "attachments", attachments);
    return out;
}

void TamorPost::calculateSize() {
    if (!customLinks) {
        customLinks.emplace();
        customLinksCopy.emplace();
        text = parsedText(text, *customLinks);
        cpy_text = parsedText(cpy_text, *customLinksCopy);
    }
    if (!customLinksCopy) customLinksCopy.emplace();

    static const gfx::Font viewFont = gfx::Font::systemFont(15);
    const std::string shown = text.toString(), shownCopy = cpy_text.toString();
    const ColumnWidths base = feedColumnWidths();
    // The feed shows the text cut after a few lines: only as much of it as those lines need is
    // built and measured until the member opens it.
    auto preview = UIFastLabelLayout::buildPreviewWithFontAndCustomLinks(shown, feedFont(), *customLinks,
                                                                         base.portrait - 66, base.landscape - 66);
    attrStr = preview.text;
    sizeText = preview.size;
    feedTextWhole_ = preview.whole;
    attrStrCopy = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(shownCopy, feedFont(), *customLinksCopy);
    attrStrView = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(shown, viewFont, *customLinks);
    attrStrCopyView = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(shownCopy, viewFont, *customLinksCopy);

    auto measure = [](const FastAttributedStringPtr& s, float inset, const ColumnWidths& w, bool cut) {
        return UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
            s, w.portrait - inset, w.landscape - inset, cut);
    };
    sizeCopyText = measure(attrStrCopy, 66, base, false);
    sizeTextView = measure(attrStrView, 18, base, false);
    sizeCopyTextView = measure(attrStrCopyView, 18, base, false);

    heightPortrait = sizeText.portraitSize.height + sizeCopyText.portraitSize.height;
    heightLandscape = sizeText.landscapeSize.height + sizeCopyText.landscapeSize.height;
    heightPortraitView = sizeTextView.portraitSize.height + sizeCopyTextView.portraitSize.height;
    heightLandscapeView = sizeTextView.landscapeSize.height + sizeCopyTextView.landscapeSize.height;
    const float headers = (cpy_owner_id.empty() ? 0 : kRepostHeader) + (signer_id.empty() ? 0 : kRepostHeader);
    for (float* h : {&heightPortrait, &heightLandscape, &heightPortraitView, &heightLandscapeView}) *h += headers;

    const float textPart = heightPortrait;
    const bool postHasText = sizeText.portraitSize.height != 0;
    attachHeight = layoutAttachmentBlock(
        attachments, [postHasText](TamorAttachment& a) { return postAttachmentFrame(a, postHasText); }, textPart == 0);
    if (textPart != 0 && attachHeight != 0) attachHeight += 9;

    const float viewChrome = 30 + (textPart == 0 ? 9 : 7) + 6;
    heightPortrait = std::max(kFeedMinimum, std::ceil(heightPortrait + attachHeight + kFeedChrome));
    heightLandscape = std::max(kFeedMinimum, std::ceil(heightLandscape + attachHeight + kFeedChrome));
    heightPortraitView = std::ceil(heightPortraitView + attachHeight + viewChrome);
    heightLandscapeView = std::ceil(heightLandscapeView + attachHeight + viewChrome);
    if (expanded) setExpanded(true);
}

void TamorPost::setExpanded(bool value) {
    expanded = value;
    if (!expanded || feedTextWhole_ || !attrStr) return;
    // The feed built only the preview's part of the text: build and measure it whole now, at
    // the widths the preview was measured at, and let the heights take the whole text's.
    auto whole = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(
        text.toString(), feedFont(), customLinks ? *customLinks : std::vector<FastAttributedStringCustomLink>{});
    FastAttributedStringSize size =
        UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
            whole, attrStr->drawSizePortrait.width, attrStr->drawSizeLandscape.width, false);
    // A cut text is taller than the feed's minimum height, so the heights move by the text's alone.
    heightPortrait += size.portraitSize.height - sizeText.portraitSize.height;
    heightLandscape += size.landscapeSize.height - sizeText.landscapeSize.height;
    size.portraitSizeTruncated = sizeText.portraitSizeTruncated;
    size.landscapeSizeTruncated = sizeText.landscapeSizeTruncated;
    sizeText = size;
    attrStr = std::move(whole);
    feedTextWhole_ = true;
}
