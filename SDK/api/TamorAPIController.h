#pragma once
// The one API client: holds the session, turns request objects into signed calls, hands the
// answers back on the main thread, and handles the authorisation error (logout), the captcha
// request (panel, then the same request again) and transport failures (resent at once while
// the request's retry count lasts). Every public call is made on the main thread.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorAPIServices.h"
#include "SDK/api/TamorRequest.h"
#include "SDK/api/TamorServiceConfig.h"
#include "SDK/transport/TamorHTTPClient.h"
#include "SDK/transport/TamorJSONRequestOperation.h"

class TamorAPIController : public TamorHTTPClient, public CaptchaViewDelegate {
public:
    static std::shared_ptr<TamorAPIController> Instance();

    // Where the service is and whose identity the client uses (set once at start).
    void configure(const TamorServiceConfig& config);
    const TamorServiceConfig& config() const { return config_; }
    void setServices(std::shared_ptr<TamorAPIServices> services);
    TamorAPIServices& services() { return *services_; }

    // The session.
    std::string access_token;
    std::string secret;
    core::Json user_id = 0;
    bool only_https = false;
    bool is24hour = true;
    void setSession(std::string token, std::string sessionSecret, core::Json userId);
    bool isSignedIn() const { return !access_token.empty(); }

    // Registry of requests by screen GUID, and the requests in flight.
    std::map<std::string, std::vector<std::shared_ptr<TamorRequest>>> requestDictionary;
    std::vector<std::shared_ptr<TamorRequest>> allRequests;

    // The pending captcha.
    std::string captcha_img;
    std::string captcha_sid;
    std::shared_ptr<TamorRequest> captchaRequest;
    bool isLoadingShowed = false;
    bool networkWasUnavailable = false;

    void sendRequest(const std::shared_ptr<TamorRequest>& request);
    void sendRequestViaHTTPS(const std::shared_ptr<TamorRequest>& request, bool viaHTTPS);
    void bindRequestToGuid(const std::shared_ptr<TamorRequest>& request, const std::string& guid);
    void cancelRequestsForGuid(const std::string& guid);
    void removeRequestFromDictionary(const std::shared_ptr<TamorRequest>& request);
    void captchaDoneWithText(const std::string& text) override;
    void setUseHTTPS(bool useHTTPS);
    void cleanUp();
    // Cancels every request the controller holds (in flight, bound to a screen, or waiting for
    // a captcha) and lets go of them, their blocks unrun: the end of the program, before the
    // network thread stops, so that nothing outlives it holding a transfer.
    void cancelAllRequests();
    void logout();
    void registerPush();
    void unregisterPush();
    void reachabilityChanged();

    // The text that is signed for a POST: path, "?", the unescaped parameters with the access
    // token, and the secret.
    static std::string signatureBase(const std::string& path, const std::string& encodedParamsWithToken,
                                     const std::string& secret);
    // The body (and, for the token call, the query) that would be sent for the request now.
    std::string bodyForRequest(const TamorRequest& request) const;

    TamorAPIController();

private:
    void send(const std::shared_ptr<TamorRequest>& request, bool viaHTTPS);
    net::Request buildHTTPRequest(const TamorRequest& request, bool viaHTTPS) const;
    void handleSuccess(const std::shared_ptr<TamorRequest>& request);
    void handleFailure(const std::shared_ptr<TamorRequest>& request, const net::Error& error,
                       const std::optional<core::Json>& json);
    void handleAnswer(const std::shared_ptr<TamorRequest>& request);
    void startCaptcha(const std::shared_ptr<TamorRequest>& request);
    void removeFromAllRequests(const std::shared_ptr<TamorRequest>& request);

    TamorServiceConfig config_;
    std::shared_ptr<TamorAPIServices> services_;
};
