#pragma once
// Signing in and keeping the session: the token request with the running idiom's client
// identity, the three session items in the credential store, and the session restored at
// start. The login screen's button and the command line both use it.
#include <functional>
#include <memory>
#include <string>

#include "SDK/api/TamorAPIController.h"

class LoginAction {
public:
    struct Result {
        bool success = false;
        std::string errorMessage;  // the service's text on a refusal, or the transport's
        std::string redirectUri;   // set when the service asks for a further check
        bool needValidation = false;
    };
    using Completion = std::function<void(const Result&)>;

    // Sends the token request over https; on success stores "secret", "access_token" and
    // "user_id" and sets them on the API client. The completion runs on the main thread.
    static std::shared_ptr<TamorRequest> signIn(const std::string& username, const std::string& password,
                                                Completion completion);
    // Puts a stored session into the API client when a stored "secret" exists.
    static bool restoreSession();
    // The three items of a successful token answer, stored and set on the client.
    static bool storeSession(const TamorValue& accessToken, const TamorValue& secret, const TamorValue& userId);
};
