#pragma once
#include <string>

namespace core {

// A new random GUID in the usual upper-case 8-4-4-4-12 form (version 4).
std::string makeGuid();

}  // namespace core
