#pragma once
// The seams whose implementation is not in the build yet: the only ones the program may leave
// empty. Remove a name here in the change that installs its seam (app/Seams.cpp).
#include <set>
#include <string>

namespace apptest {

inline const std::set<std::string>& seamsNotBuilt() {
    static const std::set<std::string> names = {
        "CallScreens",  // installed with the call engine at sign-in, which these tests skip
    };
    return names;
}

}  // namespace apptest
