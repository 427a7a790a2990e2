#pragma once
// Sign-in, phone registration, account and script methods.
#include <map>
#include <memory>
#include <string>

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
TAMOR_REQUEST(auth_checkPhone_req, "auth.checkPhone", auth_checkPhone_res, phone, client_id, client_secret)

TAMOR_FIELDS_RESPONSE(auth_signup_res, sid)
TAMOR_REQUEST(auth_signup_req, "auth.signup", auth_signup_res, phone, first_name, last_name, sex, password, voice,
              sid, test_mode, client_id, client_secret)

TAMOR_FIELDS_RESPONSE(auth_confirm_res, success, uid)
TAMOR_REQUEST(auth_confirm_req, "auth.confirm", auth_confirm_res, phone, code, password, test_mode, client_id,
              client_secret)

TAMOR_SCALAR_RESPONSE(account_registerDevice_res)
TAMOR_REQUEST(account_registerDevice_req, "account.registerDevice", account_registerDevice_res, token, device_model,
              system_version, no_text, subscribe)

TAMOR_SCALAR_RESPONSE(account_unregisterDevice_res)
TAMOR_REQUEST(account_unregisterDevice_req, "account.unregisterDevice", account_unregisterDevice_res, token)

TAMOR_SCALAR_RESPONSE(account_setOnline_res)
class account_setOnline_req : public TamorRequest {
public:
    account_setOnline_req() { voip = 1; }
    TamorParam voip{this, "voip"};
    TAMOR_METHOD("account.setOnline", account_setOnline_res)
};

TAMOR_SCALAR_RESPONSE(account_setSilenceMode_res)
TAMOR_REQUEST(account_setSilenceMode_req, "account.setSilenceMode", account_setSilenceMode_res, token, time, uid,
              chat_id, sound)

TAMOR_SCALAR_RESPONSE(account_importContacts_res)
TAMOR_REQUEST(account_importContacts_req, "account.importContacts", account_importContacts_res, contacts)

// The script method: the whole answer is kept in JSON; callers read what they need.
class execute_res : public TamorResponse {
public:
    core::Json JSON;
    // What the request's processing step made of the answer (answer objects, carrier requests)
    // by name, for its completion to read back.
    std::map<std::string, std::shared_ptr<core::Object>> customParams;

    // The object stored under key when it is a T, else nullptr.
    template <class T>
    std::shared_ptr<T> customParam(const std::string& key) const {
        auto it = customParams.find(key);
        return it == customParams.end() ? nullptr : std::dynamic_pointer_cast<T>(it->second);
    }

protected:
    void readAnswer(const core::Json& answer) override { JSON = answer; }
};
class execute_req : public TamorRequest {
public:
    TamorParam code{this, "code"};
    TAMOR_METHOD("execute", execute_res)
};
