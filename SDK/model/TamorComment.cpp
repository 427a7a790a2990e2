#include "SDK/model/TamorComment.h"

#include <algorithm>

#include "SDK/model/CellLayout.h"
#include "SDK/model/ModelReading.h"
#include "SDK/model/TamorAttachment.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/text/UIFastLabelLayout.h"
#include "SDK/util/TamorUtilities.h"

using namespace model;

namespace {

AttachmentFrame commentAttachmentFrame(TamorAttachment& a) {
    if (a.audio) return {true, 200, 43};
    if (a.video) return {true, 100, 80};
    if (a.link) return {true, 0, a.link->title.empty() ? 16.f : 30.f};
    if (a.doc) return a.doc->thumb.empty() ? AttachmentFrame{true, 200, 20} : AttachmentFrame{true, 130, 100};
    return {};
}

}  // namespace

std::shared_ptr<TamorComment> TamorComment::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorComment>();
    o->cid = readValue(dict, "cid");
    if (o->cid.empty()) o->cid = readValue(dict, "id");
    o->date = readValue(dict, "date");
    o->from_id = readValue(dict, "from_id");
    if (o->from_id.empty()) o->from_id = readValue(dict, "owner_id");
    o->pid = readValue(dict, "pid");
    o->reply_to_cid = readValue(dict, "reply_to_cid");
    o->reply_to_uid = readValue(dict, "reply_to_uid");
    o->text = readText(dict, "text");
    o->uid = readValue(dict, "uid");
    o->message = readText(dict, "message");
    o->likes = readObject<TamorLikes>(dict, "likes");
    o->attachments = readList<TamorAttachment>(dict, "attachments");
    o->customLinks.emplace();
    o->post = readObject<TamorPost>(dict, "post");
    o->photo = readObject<TamorPhoto>(dict, "photo");
    o->video = readObject<TamorVideo>(dict, "video");
    // Answers carry the text under either key.
    if (o->text.emptyText())
        o->text = o->message;
    if (!o->text.empty()) o->text = TamorUtilities::parseUsersAndGroupsToArray(o->text.toString(), &*o->customLinks);
    o->message = o->text;
    o->calculateSize();
    return o;
}

void TamorComment::calculateSize() {
    if (!customLinks) {
        customLinks.emplace();
        if (!text.empty()) text = TamorUtilities::parseUsersAndGroupsToArray(text.toString(), &*customLinks);
        message = text;
    }
    static const gfx::Font font = gfx::Font::systemFont(13);
    attrStr = UIFastLabelLayout::buildAttributedStringWithFontAndCustomLinks(text.toString(), font, *customLinks);
    const ColumnWidths w = narrowTextWidths();
    sizeText = UIFastLabelLayout::calculateSizeForAttributedStringWithMaxPortraitWidthAndMaxLandscapeWitdhWithTruncation(
        attrStr, w.portrait, w.landscape, false);
    attachHeight = layoutAttachmentBlock(attachments, commentAttachmentFrame, sizeText.portraitSize.height == 0);
    if (attachHeight != 0) attachHeight += 7;
    heightPortrait = std::max(sizeText.portraitSize.height + 48 + attachHeight + 4, 62.f);
    heightLandscape = std::max(sizeText.landscapeSize.height + 48 + attachHeight + 4, 62.f);
}
