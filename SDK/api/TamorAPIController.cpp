#include "SDK/api/TamorAPIController.h"

#include <algorithm>
#include <mutex>
#include <optional>
#include <string>
#include <typeinfo>

#include "SDK/methods/AuthMethods.h"
#include "SDK/transport/TamorQueryString.h"
#include "platform/core/CredentialStore.h"
#include "platform/core/DateFormatter.h"
#include "platform/core/Log.h"
#include "platform/core/Md5.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/core/Seam.h"
#include "platform/core/Url.h"
#include "platform/core/UserDefaults.h"

namespace {

constexpr double kCallTimeoutSeconds = 10;
constexpr int kAuthorisationError = 5;

bool isTokenCall(const TamorRequest& r) { return dynamic_cast<const auth_login_req*>(&r) != nullptr; }


// The session token a call was sent with, read back from its form body; nothing when the call
// carried none or is not there to read.
std::optional<std::string> tokenSentWith(const TamorRequest& request) {
    if (!request.operation) return std::nullopt;
    const std::string body = request.operation->request().httpBody();
    const std::string key = "access_token=";
    for (std::size_t at = body.find(key); at != std::string::npos; at = body.find(key, at + 1)) {
        if (at != 0 && body[at - 1] != '&') continue;
        const std::size_t start = at + key.size();
        const std::size_t end = body.find('&', start);
        return body.substr(start, end == std::string::npos ? std::string::npos : end - start);
    }
    return std::nullopt;
}

}  // namespace

std::shared_ptr<TamorAPIController> TamorAPIController::Instance() {
    static std::once_flag once;
    static std::shared_ptr<TamorAPIController> instance;
    std::call_once(once, [] { instance = std::make_shared<TamorAPIController>(); });
    return instance;
}

TamorAPIController::TamorAPIController() : services_(std::make_shared<TamorAPIServices>()) {
    only_https = core::UserDefaults::standard()->boolForKey("UseHTTPS");
    is24hour = core::uses24HourClock();
}

void TamorAPIController::configure(const TamorServiceConfig& config) { config_ = config; }

void TamorAPIController::setServices(std::shared_ptr<TamorAPIServices> services) {
    services_ = services ? std::move(services) : std::make_shared<TamorAPIServices>();
}

void TamorAPIController::setSession(std::string token, std::string sessionSecret, core::Json userId) {
    access_token = std::move(token);
    secret = std::move(sessionSecret);
    user_id = std::move(userId);
}

std::string TamorAPIController::signatureBase(const std::string& path, const std::string& encodedParamsWithToken,
                                              const std::string& sessionSecret) {
    return path + "?" + core::percentUnescape(encodedParamsWithToken) + sessionSecret;
}

std::string TamorAPIController::bodyForRequest(const TamorRequest& request) const {
    std::string q = TamorBuildQueryString(request.serialize(), TamorStringEncoding::UTF8);
    if (isTokenCall(request) || access_token.empty() || secret.empty()) return q;
    std::string q2 = q.empty() ? "access_token=" + access_token : q + "&access_token=" + access_token;
    std::string sig = core::md5Hex(signatureBase(request.getMethodName(), q2, secret));
    return q2 + "&sig=" + sig;
}

net::Request TamorAPIController::buildHTTPRequest(const TamorRequest& request, bool viaHTTPS) const {
    net::Request http;
    if (isTokenCall(request)) {
        core::Json params = request.serialize();
        http = requestWithMethodPathParametersBaseURL("GET", request.getMethodName(), &params, config_.token_https);
    } else {
        const std::string& base = viaHTTPS ? config_.api_https : config_.api_http;
        http = requestWithMethodPathParametersBaseURL("POST", request.getMethodName(), nullptr, base);
        http.setValueForHTTPHeaderField("application/x-www-form-urlencoded", "Content-Type");
        http.setHTTPBody(bodyForRequest(request));
    }
    http.setValueForHTTPHeaderField("gzip", "Accept-Encoding");
    http.setTimeoutInterval(kCallTimeoutSeconds);
    return http;
}

void TamorAPIController::sendRequest(const std::shared_ptr<TamorRequest>& request) {
    sendRequestViaHTTPS(request, only_https);
}

void TamorAPIController::sendRequestViaHTTPS(const std::shared_ptr<TamorRequest>& request, bool viaHTTPS) {
    if (!request) return;
    request->sentOverHTTPS = viaHTTPS;
    send(request, viaHTTPS);
}

void TamorAPIController::send(const std::shared_ptr<TamorRequest>& request, bool viaHTTPS) {
    net::Request http = buildHTTPRequest(*request, viaHTTPS);
    if (std::find(allRequests.begin(), allRequests.end(), request) == allRequests.end()) allRequests.push_back(request);

    // The blocks hold the request weakly: the in-flight list keeps it alive while it travels,
    // and a cancelled request must not be kept alive by its own operation.
    std::weak_ptr<TamorRequest> weak = request;
    auto prepare = [weak](const TamorJSONRequestOperation::JSON& json) {
        auto r = weak.lock();
        if (!r) return;
        r->buildresponse(json.value_or(core::Json::object()));
        r->runProcessingBlock();
    };
    auto success = [this, weak](const net::Request&, const std::optional<net::Response>&,
                                const TamorJSONRequestOperation::JSON&) {
        if (auto r = weak.lock()) handleSuccess(r);
    };
    auto failure = [this, weak](const net::Request&, const std::optional<net::Response>&, const net::Error& error,
                                const TamorJSONRequestOperation::JSON& json) {
        if (auto r = weak.lock()) handleFailure(r, error, json);
    };
    auto operation = TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
        std::move(http), std::move(prepare), std::move(success), std::move(failure));
    request->operation = operation;
    operation->start();
}

void TamorAPIController::removeFromAllRequests(const std::shared_ptr<TamorRequest>& request) {
    std::erase(allRequests, request);
}

void TamorAPIController::handleSuccess(const std::shared_ptr<TamorRequest>& request) {
    removeFromAllRequests(request);
    removeRequestFromDictionary(request);
    handleAnswer(request);
}

void TamorAPIController::handleAnswer(const std::shared_ptr<TamorRequest>& request) {
    const auto& response = request->response;
    if (!access_token.empty() && response && response->errorCode() == kAuthorisationError) {
        // A late refusal of a call that an earlier session sent speaks for that session only:
        // it must not sign out the session that replaced it (its caller still hears it). A call
        // that carried no token was sent while signed out, so it says nothing of any session.
        const auto sent = request->operation ? tokenSentWith(*request) : std::optional<std::string>(access_token);
        if (sent && *sent == access_token) {
            core::logWarning("the service refused the session; signing out");
            logout();
            return;
        }
        core::logInfo("a call sent " + std::string(sent ? "by an earlier session" : "while signed out") + " was refused (" +
                      request->getMethodName() + "); the current session stays");
    }
    if (response && !response->captcha_img.empty()) {
        startCaptcha(request);
        return;
    }
    request->runDidFinishBlock();
}

void TamorAPIController::handleFailure(const std::shared_ptr<TamorRequest>& request, const net::Error& error,
                                       const std::optional<core::Json>& json) {
    removeFromAllRequests(request);
    if (json) {
        request->buildresponse(*json);
        handleAnswer(request);
        return;
    }
    if (request->repeatCount < 1) {
        core::logWarning("call failed after its retries: " + request->getMethodName() + ": " +
                         error.description());
        request->runDidFailedBlock(error);
        removeRequestFromDictionary(request);
        return;
    }
    send(request, request->sentOverHTTPS);
    request->repeatCount -= 1;
}

void TamorAPIController::startCaptcha(const std::shared_ptr<TamorRequest>& request) {
    captcha_img = request->response->captcha_img.toString();
    captcha_sid = request->response->captcha_sid.toString();
    if (captchaRequest && captchaRequest != request) removeRequestFromDictionary(captchaRequest);
    captchaRequest = request;
    // The resend stays bound to the screen that asked, so closing that screen cancels it.
    if (!request->senderGUID.empty()) bindRequestToGuid(request, request->senderGUID);
    services_->showCaptchaWithImageURL(captcha_img, this);
    isLoadingShowed = services_->loadingIsShowed();
    services_->hideLoading();
}

void TamorAPIController::captchaDoneWithText(const std::string& text) {
    auto request = captchaRequest;
    if (!request) return;
    request->captcha_sid = captcha_sid;
    request->captcha_key = text;
    if (isLoadingShowed) {
        services_->showLoading();
        isLoadingShowed = false;
    }
    send(request, request->sentOverHTTPS);
}

void TamorAPIController::bindRequestToGuid(const std::shared_ptr<TamorRequest>& request, const std::string& guid) {
    if (!request || guid.empty()) return;
    requestDictionary[guid].push_back(request);
    request->senderGUID = guid;
}

void TamorAPIController::cancelRequestsForGuid(const std::string& guid) {
    auto it = requestDictionary.find(guid);
    if (it == requestDictionary.end()) return;
    auto requests = std::move(it->second);
    requestDictionary.erase(it);
    for (const auto& r : requests) {
        if (r->operation) r->operation->cancel();
        r->clearBlocks();
        removeFromAllRequests(r);
        if (captchaRequest == r) captchaRequest.reset();
    }
}

void TamorAPIController::removeRequestFromDictionary(const std::shared_ptr<TamorRequest>& request) {
    if (!request || request->senderGUID.empty()) return;
    auto it = requestDictionary.find(request->senderGUID);
    if (it == requestDictionary.end()) return;
    std::erase(it->second, request);
    if (it->second.empty()) requestDictionary.erase(it);
}

void TamorAPIController::setUseHTTPS(bool useHTTPS) {
    only_https = useHTTPS;
    auto defaults = core::UserDefaults::standard();
    defaults->setBool("UseHTTPS", useHTTPS);
    defaults->synchronize();
}

void TamorAPIController::cleanUp() {
    for (size_t i = 0; i < allRequests.size(); ++i) {
        auto r = allRequests[i];
        if (r->operation) r->operation->cancel();
        r->clearBlocks();
    }
    allRequests.clear();
}

void TamorAPIController::cancelAllRequests() {
    std::vector<std::shared_ptr<TamorRequest>> requests = std::move(allRequests);
    allRequests.clear();
    for (auto& [guid, bound] : requestDictionary) requests.insert(requests.end(), bound.begin(), bound.end());
    requestDictionary.clear();
    if (captchaRequest) requests.push_back(std::move(captchaRequest));
    captchaRequest.reset();
    for (const auto& r : requests) {
        if (r->operation) r->operation->cancel();
        r->clearBlocks();
        r->operation.reset();
    }
}

void TamorAPIController::logout() {
    services_->stopAudioPlayer();
    unregisterPush();
    auto& store = core::CredentialStore::standard();
    for (const char* item : {"access_token", "secret", "user_id"}) {
        if (auto err = store.remove(item)) core::logError("could not remove a session item: " + err->description());
    }
    access_token.clear();
    secret.clear();
    user_id = 0;
    services_->showLoginScreen();
    services_->discardRoots();
}

void TamorAPIController::registerPush() {
    auto defaults = core::UserDefaults::standard();
    auto token = defaults->stringForKey("push_token");
    if (!token || token->empty() || access_token.empty()) return;
    auto req = std::make_shared<account_registerDevice_req>();
    req->token = *token;
    req->subscribe = "msg,friend";
    core::Json hide = defaults->objectForKey("HideText");
    if (!hide.is_null()) req->no_text = hide;
    sendRequest(req);
}

void TamorAPIController::unregisterPush() {
    auto token = core::UserDefaults::standard()->stringForKey("push_token");
    if (!token || token->empty() || access_token.empty()) return;
    auto req = std::make_shared<account_unregisterDevice_req>();
    req->token = *token;
    sendRequest(req);
}

void TamorAPIController::reachabilityChanged() {
    if (core::Reachability::isReachable()) {
        if (networkWasUnavailable) {
            core::NotificationCenter::defaultCenter().post("networkAvailable");
            networkWasUnavailable = false;
        }
    } else {
        networkWasUnavailable = true;
    }
}

namespace {
// The client's own default services answer nothing.
const core::Seam tamorApiServicesSeam{"TamorAPIServices", [] {
    const auto& services = TamorAPIController::Instance()->services();
    return typeid(services) != typeid(TamorAPIServices);
}};
}  // namespace
