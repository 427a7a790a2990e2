#pragma once
// Sign-in, phone registration, account and script methods.
#include "SDK/methods/MethodForms.h"

// The token endpoint: an unsigned GET with the parameters in the query; answers at the top
// level, not under "response".
class auth_login_res : public TamorResponse {
public:
    TamorValue access_token;
    TamorValue secret;
    TamorValue expires_in;
    TamorValue user_id;
    TamorValue error;  // kept only when it is a string
    TamorValue redirect_uri;

protected:
    void readAnswer(const core::Json& answer) override;
};

class auth_login_req : public TamorRequest {
public:
    auth_login_req() { grant_type = "password"; }
    TamorParam scope{this, "scope"};
    TamorParam username{this, "username"};
    TamorParam password{this, "password"};
    TamorParam client_id{this, "client_id"};
    TamorParam client_secret{this, "client_secret"};
    TamorParam grant_type{this, "grant_type"};
    TamorParam test_redirect_uri{this, "test_redirect_uri"};

    std::string getMethodName() const override { return "/token/"; }
    std::shared_ptr<TamorResponse> makeResponse() const override { return std::make_shared<auth_login_res>(); }
};

TAMOR_SCALAR_RESPONSE(auth_checkPhone_res)
class auth_checkPhone_req : public TamorRequest {
public:
    TamorParam phone{this, "phone"};
    TamorParam client_id{this, "client_id"};
    TamorParam client_secret{this, "client_secret"};
    TAMOR_METHOD("auth.checkPhone", auth_checkPhone_res)
};

class auth_signup_res : public TamorResponse {
public:
    TamorValue sid;

protected:
    void readResponse(const core::Json& r) override { readField(r, "sid", sid); }
};
class auth_signup_req : public TamorRequest {
public:
    TamorParam phone{this, "phone"};
    TamorParam first_name{this, "first_name"};
    TamorParam last_name{this, "last_name"};
    TamorParam sex{this, "sex"};
    TamorParam password{this, "password"};
    TamorParam voice{this, "voice"};
    TamorParam sid{this, "sid"};
    TamorParam test_mode{this, "test_mode"};
    TamorParam client_id{this, "client_id"};
    TamorParam client_secret{this, "client_secret"};
    TAMOR_METHOD("auth.signup", auth_signup_res)
};

class auth_confirm_res : public TamorResponse {
public:
    TamorValue success;
    TamorValue uid;

protected:
    void readResponse(const core::Json& r) override {
        readField(r, "success", success);
        readField(r, "uid", uid);
    }
};
class auth_confirm_req : public TamorRequest {
public:
    TamorParam phone{this, "phone"};
    TamorParam code{this, "code"};
    TamorParam password{this, "password"};
    TamorParam test_mode{this, "test_mode"};
    TamorParam client_id{this, "client_id"};
    TamorParam client_secret{this, "client_secret"};
    TAMOR_METHOD("auth.confirm", auth_confirm_res)
};

TAMOR_SCALAR_RESPONSE(account_registerDevice_res)
class account_registerDevice_req : public TamorRequest {
public:
    TamorParam token{this, "token"};
    TamorParam device_model{this, "device_model"};
    TamorParam system_version{this, "system_version"};
    TamorParam no_text{this, "no_text"};
    TamorParam subscribe{this, "subscribe"};
    TAMOR_METHOD("account.registerDevice", account_registerDevice_res)
};

TAMOR_SCALAR_RESPONSE(account_unregisterDevice_res)
class account_unregisterDevice_req : public TamorRequest {
public:
    TamorParam token{this, "token"};
    TAMOR_METHOD("account.unregisterDevice", account_unregisterDevice_res)
};

TAMOR_SCALAR_RESPONSE(account_setOnline_res)
class account_setOnline_req : public TamorRequest {
public:
    account_setOnline_req() { voip = 1; }
    TamorParam voip{this, "voip"};
    TAMOR_METHOD("account.setOnline", account_setOnline_res)
};

TAMOR_SCALAR_RESPONSE(account_setSilenceMode_res)
class account_setSilenceMode_req : public TamorRequest {
public:
    TamorParam token{this, "token"};
    TamorParam time{this, "time"};
    TamorParam uid{this, "uid"};
    TamorParam chat_id{this, "chat_id"};
    TamorParam sound{this, "sound"};
    TAMOR_METHOD("account.setSilenceMode", account_setSilenceMode_res)
};

TAMOR_SCALAR_RESPONSE(account_importContacts_res)
class account_importContacts_req : public TamorRequest {
public:
    TamorParam contacts{this, "contacts"};
    TAMOR_METHOD("account.importContacts", account_importContacts_res)
};

// The script method: the whole answer is kept in JSON; callers read what they need.
class execute_res : public TamorResponse {
public:
    core::Json JSON;
    core::Json customParams = core::Json::object();

protected:
    void readAnswer(const core::Json& answer) override { JSON = answer; }
};
class execute_req : public TamorRequest {
public:
    TamorParam code{this, "code"};
    TAMOR_METHOD("execute", execute_res)
};
