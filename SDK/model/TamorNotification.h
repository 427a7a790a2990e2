#pragma once
// One item of the member's feedback list: who followed, mentioned, wrote, commented, replied,
// liked or reposted, and on what. The item's type decides what its feedback and parent objects
// are. When built it lays out its cell for both orientations. Never archived.
#include <variant>
#include <vector>

#include "SDK/model/TamorObject.h"
#include "SDK/text/FastAttributedString.h"
#include "SDK/text/FastAttributedStringSize.h"

class TamorComment;
class TamorPhoto;
class TamorPost;
class TamorReply;
class TamorTopic;
class TamorVideo;

class TamorNotification : public TamorObject {
    TAMOR_MODEL_CLASS(TamorNotification)

public:
    // Who acted (member ids), or what was written.
    using Feedback = std::variant<std::monostate, std::vector<TamorValue>, std::shared_ptr<TamorPost>,
                                  std::shared_ptr<TamorComment>>;
    // The member's thing that was acted on.
    using Parent = std::variant<std::monostate, std::shared_ptr<TamorPost>, std::shared_ptr<TamorPhoto>,
                                std::shared_ptr<TamorVideo>, std::shared_ptr<TamorComment>,
                                std::shared_ptr<TamorTopic>>;

    void calculateSize() override;

    TamorValue date;
    TamorValue type;
    std::shared_ptr<TamorReply> reply;
    Feedback feedback;
    Parent parent;

    FastAttributedStringPtr attrStr;  // Helvetica 14, for the types that show a text
    FastAttributedStringSize sizeText;
    float heightPortrait = 0, heightLandscape = 0;
};
