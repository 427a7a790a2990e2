#pragma once
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "sim/EventQueue.h"
#include "sim/HostileAnswer.h"
#include "sim/MethodRegistry.h"
#include "sim/World.h"

namespace sim {

using core::Json;

// A client application allowed at the token endpoint.
struct ClientApp {
    std::string name;  // "phone", "tablet"
    std::string id;
    std::string secret;
};

struct Session {
    std::string token;
    std::string secret;
    std::string clientId;
    std::int64_t uid = 0;
    bool revoked = false;
};

// A failure the control API asked for, applied to the next matching calls.
// A registration waiting for its confirmation code.
struct Signup {
    std::string password;
    std::string firstName;
    std::string lastName;
    std::string code;
};

struct FailRule {
    enum class Kind { Captcha, Auth, Http, Drop, Delay, Validation, Late };
    Kind kind = Kind::Http;
    int remaining = 1;
    int skip = 0;          // matching calls let through before the rule acts ("after")
    std::string call;      // a method name, "token", or empty for any call
    int status = 500;      // Http
    bool json = false;     // Http: answer a service error body instead of plain text
    double seconds = 0;    // Delay, Late
    std::string captchaKey = "1234";

    static std::optional<FailRule> fromJson(const Json& j, std::string& error);
};

// What the server received, for tests to assert on. Secrets are masked.
struct ReceivedCall {
    std::uint64_t seq = 0;
    std::string kind;  // "method", "token", "longpoll", "upload", "page", "image"
    std::string name;  // the method name, the long-poll path, the upload kind
    Json params;
    std::int64_t uid = 0;
    int status = 200;
    int errorCode = 0;
    Json toJson() const;
};

struct StoredUpload {
    std::string id;
    std::string kind;
    std::int64_t uid = 0;
    std::string field;
    std::string fileName;
    std::string contentType;
    std::string bytes;
};

// Everything the simulator knows, behind one lock. Handlers run with the lock held.
class SimState {
public:
    std::mutex mutex;
    std::condition_variable changed;  // long polls and delays wait on it

    World world;
    MethodRegistry methods;
    EventQueue events;
    std::vector<ClientApp> clients;
    std::map<std::string, Session> sessions;                 // by access token
    std::map<std::string, std::int64_t> longPollKeys;        // key -> member
    std::map<std::string, std::string> captchas;             // sid -> expected answer
    std::vector<FailRule> rules;
    std::vector<HostileAnswer> hostile;                      // broken answers still to give
    int longPollFailure = 0;                                 // "failed" code for the next polls
    int longPollFailures = 0;                                // how many polls still get it
    std::deque<ReceivedCall> received;
    std::uint64_t receivedSeq = 0;
    std::map<std::string, std::pair<std::string, std::int64_t>> uploadTickets;  // ticket -> (kind, uid)
    std::map<std::string, StoredUpload> uploads;             // by id
    std::vector<Json> devices;                               // push registrations
    std::map<std::string, Signup> signups;                   // by phone number
    // The code every registration's text message carries.
    std::string signupCode = "12345";
    bool stopping = false;
    std::string baseUrl;       // http://127.0.0.1:P
    std::string httpsBaseUrl;  // https://127.0.0.1:P+1
    // The media server that the call signalling methods name; tests that carry calls point it
    // at the RTMP server they start.
    std::string rtmpUrl = "rtmp://127.0.0.1:1935/voip";
    // The called member's client answers every call at once (control action "voip"), for runs
    // where no second client plays the callee.
    bool voipAutoAnswer = false;

    static constexpr size_t kReceivedKept = 2000;

    std::int64_t now() const;
    // When set, now() answers this (seconds since 1970) instead of the system clock.
    std::int64_t fixedNow = 0;
    static std::string randomHex(size_t bytes);

    // Queues a long-poll event for the member and wakes waiting polls.
    void notify(std::int64_t uid, Json update);
    Session& newSession(std::int64_t uid, const std::string& clientId);
    // The first rule for this call (a method name or "token") of one of the kinds, consumed.
    std::optional<FailRule> takeRule(const std::string& call, std::initializer_list<FailRule::Kind> kinds);
    // The first broken answer for this call (a method name or "longpoll"), consumed.
    std::optional<HostileAnswer> takeHostile(const std::string& call);
    // The next rewrite of the usual answer ("unbroken") asked for the call.
    std::optional<HostileAnswer> takeRewrite(const std::string& call);
    // A new captcha; returns its sid.
    std::string newCaptcha(const std::string& key);
    std::string captchaImageUrl(const std::string& sid) const;
    void record(ReceivedCall call);
    // The address an upload of this kind ("photo", "album", "video", "doc", "audio") goes to.
    std::string uploadUrl(const std::string& kind, std::int64_t uid);
    std::string longPollServer(const std::string& key) const;

    // A message from a member, delivered as the service delivers it: stored, and a new-message
    // event for every member of the dialog. Refuses unknown members, chats, and empty messages.
    const Message& sendMessage(Message m);
};

}  // namespace sim
