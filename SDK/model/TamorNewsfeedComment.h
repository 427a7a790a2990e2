#pragma once
// One item of the comments feed: the commented thing, read as a post. Until the photo
// attachment and the cell layout are built, the post keeps the item's dictionary.
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPost.h"

class TamorNewsfeedComment : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNewsfeedComment)

public:
    TamorValue date;
    TamorValue type;
    TamorValue source_id;
    std::shared_ptr<TamorPost> post_object;
};
