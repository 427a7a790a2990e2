#pragma once
// Shorthands for the answer forms most methods share, so a catalogue entry reads as a table.
#include "SDK/api/TamorRequest.h"
#include "SDK/api/TamorResponse.h"

// An answer whose "response" is one value, kept in `response`.
#define TAMOR_SCALAR_RESPONSE(ResClass)                                                   \
    class ResClass : public TamorResponse {                                              \
    public:                                                                              \
        TamorValue response;                                                             \
                                                                                         \
    protected:                                                                           \
        void readResponse(const core::Json& r) override { readScalar(r, response); }     \
    };

// A request class with no parameters of its own.
#define TAMOR_PLAIN_REQUEST(ReqClass, methodName, ResClass) \
    class ReqClass : public TamorRequest {                  \
    public:                                                 \
        TAMOR_METHOD(methodName, ResClass)                  \
    };
