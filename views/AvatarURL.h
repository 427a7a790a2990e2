#pragma once
// Which of a member's or a community's pictures a row shows: the larger one on a screen of
// scale 2 or more when there is one, else the small one.
#include <string>

class TamorGroup;
class TamorUser;

namespace avatar_url {

std::string forScreen(const TamorUser& user);
std::string forScreen(const TamorGroup& group);

}  // namespace avatar_url
