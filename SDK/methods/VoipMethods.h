#pragma once
// Call signalling: placing a call, the media server, acknowledging and answering, the call's
// events, the camera state and hanging up.
#include "SDK/methods/MethodForms.h"

TAMOR_FIELDS_RESPONSE(voip_start_res, id, near_stream)
TAMOR_REQUEST(voip_start_req, "voip.start", voip_start_res, user_id, video)

// `params` stays the array the service sent; the call engine takes its first two strings as
// extra connect arguments.
TAMOR_FIELDS_RESPONSE(voip_init_res, server, params)
TAMOR_PLAIN_REQUEST(voip_init_req, "voip.init", voip_init_res)

TAMOR_FIELDS_RESPONSE(voip_received_res, id, from_id, to_id, far_stream, rtmp_server, hash)
TAMOR_REQUEST(voip_received_req, "voip.received", voip_received_res, call_id, from_id)

TAMOR_FIELDS_RESPONSE(voip_reply_res, id, from_id, to_id, near_stream, far_stream, rtmp_server, hash)
TAMOR_REQUEST(voip_reply_req, "voip.reply", voip_reply_res, call_id, from_id)

// The events since the last ping, folded into one record: `code` joins every event's code with
// commas ("received,reply"), so the engine can test for one exact code or a contained one; the
// peer's stream and its companions come from the last event whose code is exactly "reply".
class voip_ping_res : public TamorResponse {
public:
    TamorValue code;
    TamorValue uid;
    TamorValue call_id;
    TamorValue far_id;
    TamorValue hash;
    TamorValue prefer;
    TamorValue stream;

protected:
    void readResponse(const core::Json& r) override;
};
TAMOR_REQUEST(voip_ping_req, "voip.ping", voip_ping_res, call_id)

TAMOR_SCALAR_RESPONSE(voip_setDevices_res)
TAMOR_REQUEST(voip_setDevices_req, "voip.setDevices", voip_setDevices_res, call_id, camera, from_id)

TAMOR_SCALAR_RESPONSE(voip_hangup_res)
TAMOR_REQUEST(voip_hangup_req, "voip.hangup", voip_hangup_res, call_id, from_id, reason)
