#pragma once
// Reading a poll and voting in it.
#include "SDK/methods/MethodForms.h"
#include "SDK/model/TamorPoll.h"

// The poll object itself is "response".
class polls_getById_res : public TamorResponse {
public:
    std::shared_ptr<TamorPoll> poll;

protected:
    void readResponse(const core::Json& r) override {
        if (r.is_object()) poll = TamorPoll::initWithDictionary(r);
    }
};
TAMOR_REQUEST(polls_getById_req, "polls.getById", polls_getById_res, owner_id, poll_id)

TAMOR_SCALAR_RESPONSE(polls_addVote_res)
TAMOR_REQUEST(polls_addVote_req, "polls.addVote", polls_addVote_res, owner_id, poll_id, answer_id)
