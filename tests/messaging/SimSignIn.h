#pragma once
// Points the shared API client at a running simulator and signs the demo member in through
// the token endpoint, as the login screen does. Runs the main loop until the answer came.
#include <string>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "platform/core/RunLoop.h"
#include "sim/Simulator.h"

namespace simsignin {

// False with a reason when the client could not be configured or the sign-in failed.
inline bool signInDemo(const sim::Simulator& sim, std::string& why) {
    auto api = TamorAPIController::Instance();
    core::Error error;
    auto config = TamorServiceConfig::forService(sim.baseUrl(), error);
    if (!config) {
        why = error.description();
        return false;
    }
    api->configure(*config);
    auto login = std::make_shared<auth_login_req>();
    login->username = "demo@tamor.example";
    login->password = "demo-pass-2024";
    login->client_id = config->phone_client_id;
    login->client_secret = config->phone_client_secret;
    bool done = false;
    login->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
    api->sendRequestViaHTTPS(login, true);
    auto res = core::RunLoop::main().runUntil([&] { return done; }, 10) ? login->responseAs<auth_login_res>() : nullptr;
    if (!res || !res->isSuccess()) {
        why = "the demo member could not sign in";
        return false;
    }
    api->setSession(res->access_token.toString(), res->secret.toString(), res->user_id.json());
    return true;
}

}  // namespace simsignin
