#pragma once
// The shared API client pointed at a simulator on loopback, with the demo member signed in.
#include <gtest/gtest.h>

#include <memory>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "platform/core/RunLoop.h"
#include "sim/Simulator.h"

namespace enginetest {

// Fails the running test when the simulator cannot be reached or refuses the sign-in.
inline void signInDemoMember(sim::Simulator& sim) {
    auto api = TamorAPIController::Instance();
    core::Error error;
    auto config = TamorServiceConfig::forService(sim.baseUrl(), error);
    ASSERT_TRUE(config) << error.description();
    api->configure(*config);
    auto login = std::make_shared<auth_login_req>();
    login->username = "demo@tamor.example";
    login->password = "demo-pass-2024";
    login->client_id = config->phone_client_id;
    login->client_secret = config->phone_client_secret;
    bool done = false;
    login->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
    api->sendRequestViaHTTPS(login, true);
    ASSERT_TRUE(core::RunLoop::main().runUntil([&] { return done; }, 10));
    auto res = login->responseAs<auth_login_res>();
    ASSERT_TRUE(res && res->isSuccess());
    api->setSession(res->access_token.toString(), res->secret.toString(), res->user_id.json());
}

}  // namespace enginetest
