#pragma once
// A comment on a wall post, photo, video or board topic, and the comment of a feedback item.
// When built it lays its cell out for both orientations. Comments are never archived.
#include <vector>

#include "SDK/model/TamorObject.h"
#include "SDK/text/FastAttributedString.h"
#include "SDK/text/FastAttributedStringSize.h"

class TamorAttachment;
class TamorLikes;
class TamorPhoto;
class TamorPost;
class TamorVideo;

class TamorComment : public TamorObject {
    TAMOR_MODEL_CLASS(TamorComment)

public:
    // Parses the text when the links were never made (a comment filled by a composer, markup
    // still in it), then measures the text and the attachment block.
    void calculateSize() override;

    TamorValue cid;
    TamorValue from_id;
    TamorValue uid;
    TamorValue date;
    TamorValue text;     // shown text, mentions replaced by names
    TamorValue message;  // the same parsed text
    TamorValue pid;
    TamorValue reply_to_cid;
    TamorValue reply_to_uid;
    std::shared_ptr<TamorLikes> likes;
    TamorList<TamorAttachment> attachments;
    std::optional<std::vector<FastAttributedStringCustomLink>> customLinks;
    std::shared_ptr<TamorPost> post;
    std::shared_ptr<TamorPhoto> photo;
    std::shared_ptr<TamorVideo> video;

    FastAttributedStringPtr attrStr;  // Helvetica 13
    FastAttributedStringSize sizeText;
    float attachHeight = 0;
    float heightPortrait = 0, heightLandscape = 0;
};
