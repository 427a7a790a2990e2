#pragma once
// One attachment of a message, post or comment: its type names which one of the object
// fields is set. The frame is the attachment's place inside its cell's attachment area,
// written by the cell layouts and read by the attachment views.
#include "SDK/model/TamorAudio.h"
#include "SDK/model/TamorDocument.h"
#include "SDK/model/TamorGeo.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorPhoto.h"
#include "SDK/model/TamorPoll.h"
#include "SDK/model/TamorPost.h"
#include "SDK/model/TamorVideo.h"
#include "SDK/model/attachment_graffiti.h"
#include "SDK/model/attachment_link.h"
#include "SDK/model/attachment_note.h"
#include "SDK/model/attachment_page.h"

class TamorAttachment : public TamorObject {
    TAMOR_MODEL_CLASS(TamorAttachment)

public:
    // Points, in 32-bit floats as the layouts compute them.
    struct Frame {
        float x = 0, y = 0, width = 0, height = 0;
        bool operator==(const Frame&) const = default;
    };

    // The archive of the first object field that is set (one only), under its key, with the
    // type. A forwarded message alone archives as nothing: its message keeps it.
    core::Json serialize() const override;

    TamorValue type;
    std::shared_ptr<TamorAudio> audio;
    std::shared_ptr<TamorDocument> doc;
    std::shared_ptr<TamorPhoto> photo;
    std::shared_ptr<TamorPost> wall;
    std::shared_ptr<TamorVideo> video;
    std::shared_ptr<attachment_page> page;
    std::shared_ptr<TamorPhoto> posted_photo;
    std::shared_ptr<attachment_graffiti> graffiti;
    std::shared_ptr<attachment_link> link;
    std::shared_ptr<TamorPoll> poll;
    std::shared_ptr<attachment_note> note;
    std::shared_ptr<TamorGeo> geo;
    std::shared_ptr<TamorMessage> mess;  // read from "message", never archived
    Frame frame;
};
