#pragma once
// A message of a one-to-one dialog or a multi-user chat, with what the client adds: its
// forwarded messages and its place as attachments, its send state, and the bubble size the
// chat screen shows it at, computed once while it is built (on whatever thread builds it).
#include <memory>
#include <vector>

#include "SDK/model/TamorObject.h"
#include "SDK/text/FastAttributedString.h"
#include "SDK/text/FastAttributedStringCustomLink.h"
#include "SDK/text/FastAttributedStringSize.h"

class TamorAttachment;
class TamorGeo;

class TamorMessage : public TamorObject {
    TAMOR_MODEL_CLASS(TamorMessage)

public:
    struct Size {
        float width = 0;
        float height = 0;
        bool operator==(const Size&) const = default;
    };

    // Send states kept by the messaging engine.
    static constexpr int kSendStateNone = 0;
    static constexpr int kSendStateUnread = 1;
    static constexpr int kSendStateFailed = 2;

    // Forwarded messages nest no deeper than this; deeper ones in an answer are dropped, so a
    // hostile answer cannot exhaust the stack of the thread that builds it.
    static constexpr int kMaxForwardLevel = 64;

    // Fills this (fresh) message from a dictionary, its forwarded messages included, and lays
    // it out. `forwarded` and `level` are read by the layout and so are set before.
    void fillWithDictionary(const core::Json& dict);

    // The archive for the local cache: the service's keys, the cache-only keys of a failed
    // message, the attachments that archive themselves and the forwarded messages.
    core::Json serialize() const override;

    // Takes the fields a fresher copy of the same message carries; the layout is kept.
    void updateMessageWithMessage(const TamorMessage& fresher);

    // The bubble layout: text, attachment frames and sizePortrait.
    void calculateSize() override;

    // The widest the body text may run in the bubble.
    float maxTextWidth() const;

    TamorValue mid;
    TamorValue uid;
    TamorValue from_id;
    TamorValue date;
    TamorValue out;
    TamorValue read_state;
    TamorValue delete_state;
    TamorValue title;
    TamorValue bodyUnparsed;
    TamorValue body;
    std::vector<FastAttributedStringCustomLink> customLinks;
    TamorValue chat_id;
    TamorValue chat_active;
    TamorValue users_count;
    TamorValue admin_id;
    TamorList<TamorAttachment> attachments;
    TamorList<TamorMessage> fwd_messages;
    int level = 0;
    bool forwarded = false;
    std::shared_ptr<TamorGeo> geo;
    int sendState = kSendStateNone;
    TamorValue attachString;
    TamorValue fwdString;
    bool isSending = false;
    bool ignoreMidSort = false;
    FastAttributedStringPtr attrStr;
    FastAttributedStringSize sizeText;
    Size sizePortrait;
};
