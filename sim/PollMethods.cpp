// Polls from the world's "polls" collection; a member votes once.
#include "sim/Content.h"
#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

Json& poll(Call& c) {
    std::int64_t owner = c.params.required("owner_id");
    return content::require(c.state.world.mutableCollection("polls"), "poll_id", c.params.required("poll_id"), "poll", &owner);
}

Json pollsGetById(Call& c) { return content::renderPoll(poll(c), c.session.uid); }

// 1 when the vote counted, 0 when the member had voted already.
Json pollsAddVote(Call& c) {
    Json& p = poll(c);
    std::int64_t answer = c.params.required("answer_id");
    if (!content::find(p["answers"], "id", answer))
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: answer_id");
    if (core::jsonInt(p, "is_closed")) throw ServiceError(errc::AccessDenied, "Access denied: the poll is closed");
    Json& voters = p["voters"];
    if (!voters.is_object()) voters = Json::object();
    std::string me = std::to_string(c.session.uid);
    if (voters.contains(me)) return 0;
    voters[me] = answer;
    return 1;
}

}  // namespace

void registerPollMethods(MethodRegistry& r) {
    r.add("polls.getById", pollsGetById);
    r.add("polls.addVote", pollsAddVote);
}

}  // namespace sim
