#pragma once
// The news feed, the comments feed and the news search, the feedback list, and the note and
// wiki page that links open.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorGroup.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNewsfeed.h"
#include "SDK/model/TamorNote.h"
#include "SDK/model/TamorNotification.h"
#include "SDK/model/TamorPage.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"

// The feed joins each item to the member who is its source, so profiles are read first. A key
// the answer lacks leaves its list unset rather than empty.
class newsfeed_get_res : public TamorResponse {
public:
    TamorList<TamorNewsfeed> items;
    TamorList<TamorUser> profiles;
    TamorList<TamorGroup> groups;
    TamorValue nw_from;    // "new_from"
    TamorValue nw_offset;  // "new_offset"

protected:
    void readResponse(const core::Json& r) override;
};
// `from` marks a refresh of the newest items for whoever merges the answer; it is never sent.
class newsfeed_get_req : public TamorRequest {
public:
    TamorParam source_ids{this, "source_ids"};
    TamorParam filters{this, "filters"};
    TamorParam start_time{this, "start_time"};
    TamorParam end_time{this, "end_time"};
    TamorParam offset{this, "offset"};
    TamorParam count{this, "count"};
    TamorParam max_photos{this, "max_photos"};
    TamorParam from{this, nullptr};
    TAMOR_METHOD("newsfeed.get", newsfeed_get_res)
};

// The other feeds: an item list beside the side lists, all three present whenever the answer
// is an object.
class newsfeed_getComments_res : public TamorResponse {
public:
    TamorList<TamorNewsfeedComment> items;
    TamorList<TamorUser> profiles;
    TamorList<TamorGroup> groups;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(newsfeed_getComments_req, "newsfeed.getComments", newsfeed_getComments_res, filters, start_time,
              end_time, offset, count, last_comments, reposts)

class newsfeed_search_res : public TamorResponse {
public:
    TamorList<TamorPost> items;
    TamorList<TamorUser> profiles;
    TamorList<TamorGroup> groups;
    TamorValue nw_from;    // "new_from"
    TamorValue nw_offset;  // "new_offset"
    TamorValue count;

protected:
    void readResponse(const core::Json& r) override;
};
class newsfeed_search_req : public TamorRequest {
public:
    newsfeed_search_req() { v = "4.3"; }
    TamorParam q{this, "q"};
    TamorParam start_time{this, "start_time"};
    TamorParam end_time{this, "end_time"};
    TamorParam offset{this, "offset"};
    TamorParam count{this, "count"};
    TamorParam start_id{this, "start_id"};
    TamorParam extended{this, "extended"};
    TamorParam v{this, "v"};
    TAMOR_METHOD("newsfeed.search", newsfeed_search_res)
};

// "items" is [total, item, item, ...] inside the object.
class notifications_get_res : public TamorResponse {
public:
    TamorList<TamorNotification> items;
    TamorValue count;
    TamorList<TamorUser> profiles;
    TamorList<TamorGroup> groups;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(notifications_get_req, "notifications.get", notifications_get_res, filters, start_time, end_time,
              offset, count)

TAMOR_SCALAR_RESPONSE(notifications_markAsViewed_res)
TAMOR_PLAIN_REQUEST(notifications_markAsViewed_req, "notifications.markAsViewed", notifications_markAsViewed_res)

class notes_getById_res : public TamorResponse {
public:
    std::shared_ptr<TamorNote> n;

protected:
    void readResponse(const core::Json& r) override {
        if (r.is_object()) n = TamorNote::initWithDictionary(r);
    }
};
TAMOR_REQUEST(notes_getById_req, "notes.getById", notes_getById_res, nid, owner_id, need_wiki)

class pages_get_res : public TamorResponse {
public:
    std::shared_ptr<TamorPage> p;

protected:
    void readResponse(const core::Json& r) override {
        if (r.is_object()) p = TamorPage::initWithDictionary(r);
    }
};
TAMOR_REQUEST(pages_get_req, "pages.get", pages_get_res, pid, title, gid, mid, global, need_html)
