#pragma once
// Shows a model field in test failures as the JSON it holds.
#include <ostream>

#include "SDK/model/TamorValue.h"

inline void PrintTo(const TamorValue& v, std::ostream* os) { *os << (v.empty() ? "(empty)" : v.json().dump()); }
