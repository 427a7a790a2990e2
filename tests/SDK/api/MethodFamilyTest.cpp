#include <gtest/gtest.h>

#include "SDK/api/ScriptLiteral.h"
#include "SDK/methods/AuthMethods.h"

using core::Json;

namespace {

struct Item {
    Json raw;
    static std::shared_ptr<Item> initWithDictionary(const Json& j) {
        auto i = std::make_shared<Item>();
        i->raw = j;
        return i;
    }
};

class counted_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<Item> items;

protected:
    void readResponse(const Json& r) override { readCountedList(r, count, items); }
};

class plain_res : public TamorResponse {
public:
    TamorList<Item> items;

protected:
    void readResponse(const Json& r) override { readPlainList(r, items); }
};

class count_items_res : public TamorResponse {
public:
    TamorValue count;
    TamorList<Item> users;

protected:
    void readResponse(const Json& r) override { readCountAndItems(r, "users", count, users); }
};

class renamed_req : public TamorRequest {
public:
    TamorParam lat{this, "lat"};
    TamorParam longt{this, "long"};
    TamorParam localOnly{this, nullptr};
    TAMOR_METHOD("places.getNear", counted_res)
};

}  // namespace

TEST(MethodFamily, SerialisesSetParametersUnderTheirServiceNames) {
    renamed_req r;
    EXPECT_EQ(r.serialize(), Json::object());
    r.lat = 55.7;
    r.longt = "37.6";
    r.localOnly = 1;
    EXPECT_EQ(r.serialize(), (Json{{"lat", 55.7}, {"long", "37.6"}}));
    r.captcha_sid = "123";
    r.captcha_key = "abc";
    auto p = r.serialize();
    EXPECT_EQ(p["captcha_sid"], "123");
    EXPECT_EQ(p["captcha_key"], "abc");
    EXPECT_EQ(r.getMethodName(), "/method/places.getNear");
    EXPECT_EQ(r.repeatCount, 10);

    auth_login_req login;
    EXPECT_EQ(login.serialize(), (Json{{"grant_type", "password"}}));
    EXPECT_EQ(login.getMethodName(), "/token/");
    account_setOnline_req online;
    EXPECT_EQ(online.serialize(), (Json{{"voip", 1}}));
    execute_req ex;
    EXPECT_EQ(ex.getMethodName(), "/method/execute");
}

TEST(MethodFamily, ErrorFieldsFromObjectOrFromTopLevelBesideAStringError) {
    TamorResponse fromObject;
    fromObject.initWithDictionary(Json::parse(
        R"({"error":{"error_code":14,"error_msg":"Captcha needed","captcha_sid":"77","captcha_img":"http://x/c.png"}})"));
    EXPECT_EQ(fromObject.errorCode(), 14);
    EXPECT_EQ(fromObject.error_msg.toString(), "Captcha needed");
    EXPECT_EQ(fromObject.captcha_sid.toString(), "77");
    EXPECT_EQ(fromObject.captcha_img.toString(), "http://x/c.png");

    auth_login_res top;
    top.initWithDictionary(Json::parse(
        R"({"error":"need_captcha","error_msg":"ignored","error_description":"Enter the code","captcha_sid":"9","captcha_img":"http://x/9.png","redirect_uri":"http://v"})"));
    EXPECT_EQ(top.errorCode(), -1);
    EXPECT_EQ(top.error_msg.toString(), "Enter the code");
    EXPECT_EQ(top.captcha_sid.toString(), "9");
    EXPECT_EQ(top.error.toString(), "need_captcha");
    EXPECT_EQ(top.redirect_uri.toString(), "http://v");

    auth_login_res objectError;
    objectError.initWithDictionary(Json::parse(R"({"error":{"error_code":5,"error_msg":"auth"}})"));
    EXPECT_EQ(objectError.errorCode(), 5);
    EXPECT_TRUE(objectError.error.empty());

    TamorResponse ok;
    ok.initWithDictionary(Json::parse(R"({"response":1})"));
    EXPECT_TRUE(ok.isSuccess());
    EXPECT_TRUE(ok.error_msg.empty());
}

TEST(MethodFamily, AnswerFormsKeepUnsetApartFromEmpty) {
    struct Case {
        const char* answer;
        bool countSet;
        bool listSet;
        size_t listSize;
    };
    const Case counted[] = {
        {R"({"response":[0]})", true, true, 0},
        {R"({"response":[]})", false, false, 0},
        {R"({"response":[2,{"id":1},{"id":2}]})", true, true, 2},
        {R"({"response":[3,{"id":1},7,"x",{"id":2}]})", true, true, 2},  // non-objects skipped
        {R"({"response":{"count":1}})", false, false, 0},
        {R"({"error":{"error_code":6}})", false, false, 0},
    };
    for (const auto& c : counted) {
        SCOPED_TRACE(c.answer);
        counted_res r;
        r.initWithDictionary(Json::parse(c.answer));
        EXPECT_EQ(!r.count.empty(), c.countSet);
        EXPECT_EQ(r.items.has_value(), c.listSet);
        if (r.items) {
            EXPECT_EQ(r.items->size(), c.listSize);
        }
    }

    plain_res empty;
    empty.initWithDictionary(Json::parse(R"({"response":[]})"));
    ASSERT_TRUE(empty.items);
    EXPECT_TRUE(empty.items->empty());

    count_items_res ci;
    ci.initWithDictionary(Json::parse(R"({"response":{"count":"12","users":[{"id":1}]}})"));
    EXPECT_EQ(ci.count.json(), "12");
    ASSERT_TRUE(ci.users);
    EXPECT_EQ((*ci.users)[0]->raw["id"], 1);
}

TEST(MethodFamily, BuildResponseKeepsOnlyTheLatestAndExecuteKeepsTheWholeAnswer) {
    auto req = std::make_shared<execute_req>();
    req->buildresponse(Json::parse(R"({"response":{"a":1}})"));
    auto second = req->buildresponse(Json::parse(R"({"response":[1,2],"error":{"error_code":9},"extra":true})"));
    EXPECT_EQ(req->response, second);
    auto ex = req->responseAs<execute_res>();
    ASSERT_TRUE(ex);
    EXPECT_EQ(ex->JSON["extra"], true);
    EXPECT_EQ(ex->JSON["response"], (Json{1, 2}));
    EXPECT_EQ(ex->errorCode(), 9);
    EXPECT_TRUE(ex->customParams.empty());
}

TEST(ScriptLiteral, TextCannotBreakOutOfItsLiteral) {
    EXPECT_EQ(tamor_script::quote("plain"), "\"plain\"");
    EXPECT_EQ(tamor_script::quote("a\"b\\c\nd"), "\"a\\\"b\\\\c\\nd\"");
    EXPECT_EQ(tamor_script::quote("\"});return API.x();//"), "\"\\\"});return API.x();//\"");
    EXPECT_EQ(tamor_script::number(-42), "-42");
}

TEST(MethodFamily, TableDeclaredPairsSerialiseAndRead) {
    auth_signup_req signup;
    signup.phone = "+79001234567";
    signup.sex = 2;
    EXPECT_EQ(signup.serialize(), (Json{{"phone", "+79001234567"}, {"sex", 2}}));
    EXPECT_EQ(signup.getMethodName(), "/method/auth.signup");
    auto res = signup.buildresponse(Json::parse(R"({"response":{"sid":"abc","other":1}})"));
    auto typed = std::dynamic_pointer_cast<auth_signup_res>(res);
    ASSERT_TRUE(typed);
    EXPECT_EQ(typed->sid.toString(), "abc");

    auth_confirm_req confirm;
    auto c = std::dynamic_pointer_cast<auth_confirm_res>(confirm.buildresponse(Json::parse(R"({"response":{"success":1}})")));
    EXPECT_EQ(c->success.toInt(), 1);
    EXPECT_TRUE(c->uid.empty());
}
