#pragma once
// One item of the news feed. It is made empty and then reads its item together with the
// members of the same answer, since a photo item's text depends on who added the photos.
// Until photo items are turned into posts of their own, only post items carry a post.
#include <cstdint>
#include <map>

#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorUser.h"

class TamorNewsfeed : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNewsfeed)

public:
    using UsersById = std::map<std::int64_t, std::shared_ptr<TamorUser>>;

    void readParamsWithUsersDict(const core::Json& item, const UsersById& users);

    TamorValue date;
    TamorValue type;
    TamorValue source_id;
    std::shared_ptr<TamorPost> post_object;
    TamorValue count;
    // The member of the answer whose item this is (nothing for a group or an unknown member).
    std::shared_ptr<TamorUser> sourceUser;
};
