#pragma once
// One attachment the member has picked while writing, before anything is sent: a place, a new
// photo or video still to upload, a reference to something on the service, or messages being
// forwarded. The composers keep a list of them and store it as a dialog's draft through the
// dictionary below.
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "SDK/model/TamorValue.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

class TamorObject;
class TamorMessage;

enum class TamorAttachmentObjectType : int {
    Place = 0,          // attachObject: TamorGeo; path: a static map image URL
    NewPhoto = 1,       // path: base name of "<path>_full.jpg" and "<path>_preview.jpg"
    NewVideo = 2,       // path: the local video file
    Unused = 3,         // no composer makes it
    Photo = 4,          // TamorPhoto; "photo<owner>_<id>"
    Audio = 5,          // TamorAudio; "audio<owner>_<id>"
    Video = 6,          // TamorVideo; "video<owner>_<id>"
    ForwardedMessages = 7,  // a list of TamorMessage; the ids travel separately
    WallPost = 8,       // TamorPost; "wall<owner>_<id>"
    Document = 9,       // TamorDocument; "doc<owner>_<id>"
};

class TamorAttachmentObject : public core::Object {
public:
    using Messages = std::vector<std::shared_ptr<TamorMessage>>;
    // Nothing, one model object, or (forwarded messages) a list of messages.
    using AttachObject = std::variant<std::monostate, std::shared_ptr<TamorObject>, Messages>;

    // Reads "type" (absent: 0, a place), "name", "attach_string" and "AttachObject" by kind.
    static std::shared_ptr<TamorAttachmentObject> initWithDictionary(const core::Json& dict);
    // "name" and "attach_string" when set, "type" always, then "AttachObject" for the kinds
    // that carry one (forwarded messages always, as a possibly empty list).
    core::Json serialize() const;

    // The reference a send request carries for an existing item ("photo5_123"); empty for the
    // kinds that have none.
    static std::string attachStringFor(TamorAttachmentObjectType type, const std::string& ownerId,
                                       const std::string& itemId);

    // The picked object when it is of class T.
    template <class T>
    std::shared_ptr<T> object() const {
        const auto* o = std::get_if<std::shared_ptr<TamorObject>>(&attachObject);
        return o ? std::dynamic_pointer_cast<T>(*o) : nullptr;
    }
    // The forwarded messages, or nullptr for other kinds.
    const Messages* messages() const { return std::get_if<Messages>(&attachObject); }

    TamorAttachmentObjectType type = TamorAttachmentObjectType::Place;
    TamorValue path;
    TamorValue attachString;
    AttachObject attachObject;
};
