#pragma once
// Reading one member of an answer object in place, without copying it.
#include "platform/core/Json.h"

namespace tamor_answer {

// The member under key, or a null value when the object lacks it (or is no object); the
// readers treat a null like any value of the wrong kind.
inline const core::Json& member(const core::Json& object, const char* key) {
    static const core::Json none;
    const core::Json* v = core::jsonFind(object, key);
    return v ? *v : none;
}

}  // namespace tamor_answer
