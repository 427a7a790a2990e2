#pragma once
// A wall or news post: author, wall owner, text, attachments, counters and, for a repost, the
// reposted post's text and ids (fields of the same object, not a nested post). When built it
// lays itself out for both orientations in two variants, the feed cell (text cut after a few
// lines) and the full-post view (never cut); the screens only read these sizes.
#include <vector>

#include "SDK/model/TamorComments.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorLikes.h"
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPostSource.h"
#include "SDK/model/TamorReposts.h"
#include "SDK/text/FastAttributedString.h"
#include "SDK/text/FastAttributedStringSize.h"

class TamorAttachment;

class TamorPost : public TamorObject {
    TAMOR_MODEL_CLASS(TamorPost)

public:
    // The texts are stored as received, mention markup included, so that reading the archive
    // rebuilds the links.
    core::Json serialize() const override;

    // Parses the texts when the links were never made (a post filled by hand), then measures
    // the texts and the attachment block and sets every height.
    void calculateSize() override;

    // Whether this post shows another one (copy_owner_id set).
    bool isRepost() const { return !cpy_owner_id.empty(); }

    TamorValue id;
    TamorValue from_id;
    TamorValue to_id;
    TamorValue date;
    TamorValue textUnparsed;
    TamorValue text;
    std::optional<std::vector<FastAttributedStringCustomLink>> customLinks;
    TamorList<TamorAttachment> attachments;
    std::shared_ptr<TamorGeo> geo;  // a place being composed; a received place is an attachment
    std::shared_ptr<TamorLikes> likes;
    std::shared_ptr<TamorReposts> reposts;
    std::shared_ptr<TamorComments> comments;
    std::shared_ptr<TamorPostSource> post_source;
    TamorValue signer_id;
    TamorValue cpy_textUnparsed;
    TamorValue cpy_text;
    std::optional<std::vector<FastAttributedStringCustomLink>> customLinksCopy;
    TamorValue cpy_owner_id;
    TamorValue cpy_post_id;
    TamorValue cpy_post_date;
    TamorValue cpy_comment_id;
    TamorValue cpy_commenter_id;
    bool expanded = false;
    // Opening the full text in the feed: a feed text built only as far as its preview shows is
    // built and measured whole first, and the feed heights take its size.
    void setExpanded(bool value);

    FastAttributedStringPtr attrStr, attrStrCopy;          // feed, Helvetica 14
    FastAttributedStringPtr attrStrView, attrStrCopyView;  // full view, Helvetica 15
    FastAttributedStringSize sizeText, sizeCopyText;       // feed; sizeText carries the cut sizes
    FastAttributedStringSize sizeTextView, sizeCopyTextView;
    float heightPortrait = 0, heightLandscape = 0;
    float heightPortraitView = 0, heightLandscapeView = 0;
    float attachHeight = 0;

private:
    // Whether attrStr holds the whole text, or only what the feed's preview shows.
    bool feedTextWhole_ = true;
};
