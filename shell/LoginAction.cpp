#include "shell/LoginAction.h"

#include "SDK/methods/AuthMethods.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"

namespace {

// Everything the client uses of the member's account.
constexpr const char* kScope =
    "notify,friends,photos,audio,video,docs,notes,wall,groups,messages,notifications,activity,status,pages,stats,"
    "nohttps";

}  // namespace

std::shared_ptr<TamorRequest> LoginAction::signIn(const std::string& username, const std::string& password,
                                                  Completion completion) {
    auto api = TamorAPIController::Instance();
    bool tablet = core::Device::isTablet();
    auto req = std::make_shared<auth_login_req>();
    req->username = username;
    req->password = password;
    req->client_id = api->config().clientId(tablet);
    req->client_secret = api->config().clientSecret(tablet);
    req->scope = kScope;
    auto done = std::make_shared<Completion>(std::move(completion));
    req->setDidFinishBlock([done](const std::shared_ptr<TamorRequest>& r) {
        Result result;
        auto res = r->responseAs<auth_login_res>();
        if (res && res->isSuccess() && !res->access_token.emptyText() && !res->secret.emptyText()) {
            result.success = storeSession(res->access_token, res->secret, res->user_id);
            if (!result.success) result.errorMessage = "the session could not be stored";
        } else if (res) {
            result.needValidation = res->error.toString() == "need_validation";
            result.redirectUri = res->redirect_uri.toString();
            result.errorMessage = res->error_msg.toString();
            if (result.errorMessage.empty()) result.errorMessage = res->error.toString();
        } else {
            result.errorMessage = "no answer";
        }
        if (*done) (*done)(result);
    });
    req->setDidFailedBlock([done](const std::shared_ptr<TamorRequest>&, const core::Error& error) {
        Result result;
        result.errorMessage = error.localizedDescription();
        if (*done) (*done)(result);
    });
    api->sendRequestViaHTTPS(req, true);
    return req;
}

bool LoginAction::storeSession(const TamorValue& accessToken, const TamorValue& secret, const TamorValue& userId) {
    auto& store = core::CredentialStore::standard();
    for (auto [name, value] : {std::pair{"secret", secret.toString()}, std::pair{"access_token", accessToken.toString()},
                               std::pair{"user_id", userId.toString()}}) {
        if (auto err = store.set(name, value)) {
            core::logError("could not store the session: " + err->description());
            return false;
        }
    }
    TamorAPIController::Instance()->setSession(accessToken.toString(), secret.toString(), userId.json());
    return true;
}

bool LoginAction::restoreSession() {
    auto& store = core::CredentialStore::standard();
    auto secret = store.get("secret");
    if (!secret) return false;
    auto token = store.get("access_token").value_or("");
    auto uid = store.get("user_id").value_or("0");
    auto parsed = core::jsonParse(uid);
    TamorAPIController::Instance()->setSession(token, *secret, parsed && parsed->is_number() ? *parsed : core::Json(0));
    return !token.empty();
}
