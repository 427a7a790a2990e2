#include "SDK/model/TamorPoll.h"

#include "SDK/model/ModelReading.h"

using namespace model;

std::shared_ptr<TamorPoll> TamorPoll::initWithDictionary(const core::Json& dict) {
    auto o = std::make_shared<TamorPoll>();
    o->answer_id = readValue(dict, "answer_id");
    o->votes = readValue(dict, "votes");
    o->question = readValue(dict, "question");
    o->created = readValue(dict, "created");
    o->is_closed = readValue(dict, "is_closed");
    o->poll_id = readValue(dict, "poll_id");
    o->owner_id = readValue(dict, "owner_id");
    // An empty list of answers counts as none.
    if (const core::Json* a = core::jsonArrayIf(dict, "answers"); a && !a->empty()) o->answers = readList<TamorAnswer>(dict, "answers");
    return o;
}

core::Json TamorPoll::serialize() const {
    core::Json d = core::Json::object();
    put(d, "answer_id", answer_id);
    put(d, "votes", votes);
    put(d, "question", question);
    put(d, "created", created);
    put(d, "is_closed", is_closed);
    put(d, "poll_id", poll_id);
    put(d, "owner_id", owner_id);
    putList(d, "answers", answers);
    return d;
}
