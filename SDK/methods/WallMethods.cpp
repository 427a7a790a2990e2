#include "SDK/methods/WallMethods.h"

#include "SDK/methods/AnswerMembers.h"

void wall_get_res::readResponse(const core::Json& r) {
    if (!r.is_object()) return;
    posts.emplace();
    // An empty "wall" leaves the count unset and the posts empty.
    readCountedList(tamor_answer::member(r, "wall"), count, posts);
    profiles = readModels<TamorUser>(tamor_answer::member(r, "profiles"));
    groups = readModels<TamorGroup>(tamor_answer::member(r, "groups"));
}
