#pragma once
// The method catalogue as a table: most request/response pairs are one line each, written with
// the macros below. A pair that deviates (a renamed or never-sent parameter, a default, an
// answer of its own shape) is written out by hand next to them.
#include "SDK/api/TamorRequest.h"
#include "SDK/api/TamorResponse.h"

// --- a small for-each over macro arguments (up to 32) ---
#define TAMOR_PP_CAT_(a, b) a##b
#define TAMOR_PP_CAT(a, b) TAMOR_PP_CAT_(a, b)
#define TAMOR_PP_NARGS_(_1, _2, _3, _4, _5, _6, _7, _8, _9, _10, _11, _12, _13, _14, _15, _16, _17, _18, _19, _20, \
                        _21, _22, _23, _24, _25, _26, _27, _28, _29, _30, _31, _32, N, ...)                        \
    N
#define TAMOR_PP_NARGS(...)                                                                                        \
    TAMOR_PP_NARGS_(__VA_ARGS__, 32, 31, 30, 29, 28, 27, 26, 25, 24, 23, 22, 21, 20, 19, 18, 17, 16, 15, 14, 13, 12, \
                    11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0)
#define TAMOR_PP_EACH_1(m, x) m(x)
#define TAMOR_PP_EACH_2(m, x, ...) m(x) TAMOR_PP_EACH_1(m, __VA_ARGS__)
#define TAMOR_PP_EACH_3(m, x, ...) m(x) TAMOR_PP_EACH_2(m, __VA_ARGS__)
#define TAMOR_PP_EACH_4(m, x, ...) m(x) TAMOR_PP_EACH_3(m, __VA_ARGS__)
#define TAMOR_PP_EACH_5(m, x, ...) m(x) TAMOR_PP_EACH_4(m, __VA_ARGS__)
#define TAMOR_PP_EACH_6(m, x, ...) m(x) TAMOR_PP_EACH_5(m, __VA_ARGS__)
#define TAMOR_PP_EACH_7(m, x, ...) m(x) TAMOR_PP_EACH_6(m, __VA_ARGS__)
#define TAMOR_PP_EACH_8(m, x, ...) m(x) TAMOR_PP_EACH_7(m, __VA_ARGS__)
#define TAMOR_PP_EACH_9(m, x, ...) m(x) TAMOR_PP_EACH_8(m, __VA_ARGS__)
#define TAMOR_PP_EACH_10(m, x, ...) m(x) TAMOR_PP_EACH_9(m, __VA_ARGS__)
#define TAMOR_PP_EACH_11(m, x, ...) m(x) TAMOR_PP_EACH_10(m, __VA_ARGS__)
#define TAMOR_PP_EACH_12(m, x, ...) m(x) TAMOR_PP_EACH_11(m, __VA_ARGS__)
#define TAMOR_PP_EACH_13(m, x, ...) m(x) TAMOR_PP_EACH_12(m, __VA_ARGS__)
#define TAMOR_PP_EACH_14(m, x, ...) m(x) TAMOR_PP_EACH_13(m, __VA_ARGS__)
#define TAMOR_PP_EACH_15(m, x, ...) m(x) TAMOR_PP_EACH_14(m, __VA_ARGS__)
#define TAMOR_PP_EACH_16(m, x, ...) m(x) TAMOR_PP_EACH_15(m, __VA_ARGS__)
#define TAMOR_PP_EACH_17(m, x, ...) m(x) TAMOR_PP_EACH_16(m, __VA_ARGS__)
#define TAMOR_PP_EACH_18(m, x, ...) m(x) TAMOR_PP_EACH_17(m, __VA_ARGS__)
#define TAMOR_PP_EACH_19(m, x, ...) m(x) TAMOR_PP_EACH_18(m, __VA_ARGS__)
#define TAMOR_PP_EACH_20(m, x, ...) m(x) TAMOR_PP_EACH_19(m, __VA_ARGS__)
#define TAMOR_PP_EACH_21(m, x, ...) m(x) TAMOR_PP_EACH_20(m, __VA_ARGS__)
#define TAMOR_PP_EACH_22(m, x, ...) m(x) TAMOR_PP_EACH_21(m, __VA_ARGS__)
#define TAMOR_PP_EACH_23(m, x, ...) m(x) TAMOR_PP_EACH_22(m, __VA_ARGS__)
#define TAMOR_PP_EACH_24(m, x, ...) m(x) TAMOR_PP_EACH_23(m, __VA_ARGS__)
#define TAMOR_PP_EACH_25(m, x, ...) m(x) TAMOR_PP_EACH_24(m, __VA_ARGS__)
#define TAMOR_PP_EACH_26(m, x, ...) m(x) TAMOR_PP_EACH_25(m, __VA_ARGS__)
#define TAMOR_PP_EACH_27(m, x, ...) m(x) TAMOR_PP_EACH_26(m, __VA_ARGS__)
#define TAMOR_PP_EACH_28(m, x, ...) m(x) TAMOR_PP_EACH_27(m, __VA_ARGS__)
#define TAMOR_PP_EACH_29(m, x, ...) m(x) TAMOR_PP_EACH_28(m, __VA_ARGS__)
#define TAMOR_PP_EACH_30(m, x, ...) m(x) TAMOR_PP_EACH_29(m, __VA_ARGS__)
#define TAMOR_PP_EACH_31(m, x, ...) m(x) TAMOR_PP_EACH_30(m, __VA_ARGS__)
#define TAMOR_PP_EACH_32(m, x, ...) m(x) TAMOR_PP_EACH_31(m, __VA_ARGS__)
#define TAMOR_PP_EACH(m, ...) TAMOR_PP_CAT(TAMOR_PP_EACH_, TAMOR_PP_NARGS(__VA_ARGS__))(m, __VA_ARGS__)

// One parameter sent under its own name.
#define TAMOR_PARAM_MEMBER(name) TamorParam name{this, #name};
// One answer field read from a field object.
#define TAMOR_FIELD_MEMBER(name) TamorValue name;
#define TAMOR_FIELD_READ(name) readField(r, #name, name);

// --- requests ---

// A request whose parameters all travel under their own names:
//   TAMOR_REQUEST(messages_getHistory_req, "messages.getHistory", messages_getHistory_res, uid, offset, count)
#define TAMOR_REQUEST(ReqClass, methodName, ResClass, ...)      \
    class ReqClass : public TamorRequest {                      \
    public:                                                     \
        TAMOR_PP_EACH(TAMOR_PARAM_MEMBER, __VA_ARGS__)          \
        TAMOR_METHOD(methodName, ResClass)                      \
    };

// A request class with no parameters of its own.
#define TAMOR_PLAIN_REQUEST(ReqClass, methodName, ResClass) \
    class ReqClass : public TamorRequest {                  \
    public:                                                 \
        TAMOR_METHOD(methodName, ResClass)                  \
    };

// --- responses, one per answer form ---

// scalar: "response" itself, kept in `response`.
#define TAMOR_SCALAR_RESPONSE(ResClass)                                               \
    class ResClass : public TamorResponse {                                          \
    public:                                                                          \
        TamorValue response;                                                         \
                                                                                     \
    protected:                                                                       \
        void readResponse(const core::Json& r) override { readScalar(r, response); } \
    };

// scalar kept under another name (`cid`, `tid`, ...).
#define TAMOR_NAMED_SCALAR_RESPONSE(ResClass, property)                               \
    class ResClass : public TamorResponse {                                          \
    public:                                                                          \
        TamorValue property;                                                         \
                                                                                     \
    protected:                                                                       \
        void readResponse(const core::Json& r) override { readScalar(r, property); } \
    };

// field object: each named member of "response" into the property of the same name.
#define TAMOR_FIELDS_RESPONSE(ResClass, ...)                       \
    class ResClass : public TamorResponse {                       \
    public:                                                       \
        TAMOR_PP_EACH(TAMOR_FIELD_MEMBER, __VA_ARGS__)            \
                                                                  \
    protected:                                                    \
        void readResponse(const core::Json& r) override {         \
            TAMOR_PP_EACH(TAMOR_FIELD_READ, __VA_ARGS__)          \
        }                                                         \
    };

// plain list: every element of the "response" array becomes a Model.
#define TAMOR_PLAIN_LIST_RESPONSE(ResClass, Model, property)                                 \
    class ResClass : public TamorResponse {                                                 \
    public:                                                                                 \
        TamorList<Model> property;                                                          \
                                                                                            \
    protected:                                                                              \
        void readResponse(const core::Json& r) override { readPlainList<Model>(r, property); } \
    };

// counted list: [count, item, item, ...].
#define TAMOR_COUNTED_LIST_RESPONSE(ResClass, Model, property)                                         \
    class ResClass : public TamorResponse {                                                           \
    public:                                                                                           \
        TamorValue count;                                                                             \
        TamorList<Model> property;                                                                    \
                                                                                                      \
    protected:                                                                                        \
        void readResponse(const core::Json& r) override { readCountedList<Model>(r, count, property); } \
    };

// count-and-items object: {"count": n, "<itemKey>": [...]}.
#define TAMOR_COUNT_AND_ITEMS_RESPONSE(ResClass, Model, itemKey, property)                                     \
    class ResClass : public TamorResponse {                                                                   \
    public:                                                                                                   \
        TamorValue count;                                                                                     \
        TamorList<Model> property;                                                                            \
                                                                                                              \
    protected:                                                                                                \
        void readResponse(const core::Json& r) override { readCountAndItems<Model>(r, itemKey, count, property); } \
    };
