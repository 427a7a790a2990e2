#pragma once
// One item of the news feed. A post item carries its post; a photo or photo-tag item becomes a
// post of its own, with the photos as attachments and a generated text ("added 5 photos").
// Built by plain construction and readParamsWithUsersDict, which also gets the answer's members.
#include <cstdint>
#include <map>

#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPost.h"

class TamorUser;

class TamorNewsfeed : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNewsfeed)

public:
    using UsersDict = std::map<std::int64_t, std::shared_ptr<TamorUser>>;

    void readParamsWithUsersDict(const core::Json& item, const UsersDict& users);
    // The item's own fields, then every entry of its post's archive on top: a post item
    // archives in the shape it arrived in. The photo count and lists are not kept.
    core::Json serialize() const override;

    TamorValue date;
    TamorValue type;
    TamorValue source_id;
    std::shared_ptr<TamorPost> post_object;
    TamorValue count;  // all photos of a photo item, not only those it lists
    // The member of the answer whose item this is (nothing for a group or an unknown member).
    std::shared_ptr<TamorUser> sourceUser;
};

// One item of the comments feed, as a post; a photo item shows the photo as its attachment.
class TamorNewsfeedComment : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNewsfeedComment)

public:
    TamorValue date;
    TamorValue type;
    TamorValue source_id;
    std::shared_ptr<TamorPost> post_object;
};
