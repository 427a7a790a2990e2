#pragma once
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Json.h"
#include "sim/SimState.h"

namespace sim {

using core::Json;

struct SimulatorOptions {
    int port = 0;             // plain HTTP port; HTTPS listens on port + 1. 0: a free pair
    std::string worldPath;    // empty: the demo world in resources/sim/world.json
    std::string clientsPath;  // empty: resources/sim/clients.json
    bool https = true;
    // Moves the dates of the world's messages and last visits so that its newest moment is the
    // start of the run.
    bool shiftDates = true;
    // With shiftDates, moves the dates of everything else the world holds as well (posts,
    // comments, photos, albums, topics, polls, videos), so that the lists a client asks for by
    // time window (the news, the answers) find them on whatever day the service starts. Off,
    // they stay as written, where suites written against those dates expect them.
    bool shiftContentDates = false;
    // A clock that stands still at this time (seconds since 1970; 0: the system clock), so
    // that every answer, and every picture of it, is the same from one run to the next.
    std::int64_t fixedNow = 0;
    size_t maxBodyBytes = 32u << 20;  // any request (uploads are the large ones)
    size_t maxFormBytes = 1u << 20;   // a method call's form body
    double maxLongPollWait = 90;      // seconds a long poll may be held
};

// The service stand-in on loopback: token endpoint, signed method API, script method, long
// poll, upload servers, images, and the control API for tests under "/_sim/". Start it, point
// a client at baseUrl(), stop it (or let it go out of scope).
class Simulator {
public:
    explicit Simulator(SimulatorOptions options = {});
    ~Simulator();
    Simulator(const Simulator&) = delete;
    Simulator& operator=(const Simulator&) = delete;

    // Loads the world and the client applications and starts listening. False with a reason.
    bool start(std::string& error);
    void stop();
    bool isRunning() const;
    // Puts the world back as it was loaded at start and forgets what was done to it since
    // (uploads, failure rules, received calls, registrations); sessions and long-poll events
    // stay. Tests that share one simulator call it between tests, so none sees what another left.
    void resetWorld();

    int port() const;
    int httpsPort() const;           // 0 without HTTPS
    std::string baseUrl() const;       // http://127.0.0.1:P
    std::string httpsBaseUrl() const;  // https://127.0.0.1:P+1
    std::string caPath() const;        // the certificate a client trusts for the HTTPS port

    // The control API, as POST /_sim/<action> with body answers it: an object, with "error"
    // (text) when the action was refused. Actions: message, event, online, typing, call, fail,
    // revoke, longpoll, received, clear, devices, voip (calls answered at once, the media server,
    // "relay": true for the simulator's own), hostile (a broken answer in place of the next ones
    // of "method", "longpoll" or "image" (the pictures): "body", "nest" levels of "nest_kind"
    // array or object, "size" bytes, "gif_frames" frames of "gif_side" pixels square, "reset",
    // "trickle" or "silence" seconds, "status", "count"; or the usual answer with every "text"
    // made "unbroken" bytes without a break opportunity, of "unbroken_kind" letter, base64 or
    // link).
    Json control(const std::string& action, const Json& body = Json::object());

    // Starts the simulator's own call media server (once) and names it in the voip answers;
    // answers its URL, or "" with a reason.
    std::string startCallRelay(std::string& error);
    // Media messages the call relay passed between members and echoed for simulated ones.
    std::int64_t callRelayRelayed() const;
    std::int64_t callRelayEchoed() const;

    // Runs fn(SimState&) with the state's lock held.
    template <class F>
    auto withState(F&& fn) {
        std::unique_lock lock(state().mutex);
        return fn(state());
    }

    static std::string defaultWorldPath();
    static std::string defaultClientsPath();
    // The client applications a clients file names: every "<name>_client_id" with its
    // "<name>_client_secret".
    static std::vector<ClientApp> clientsFromJson(const Json& doc, std::string& error);

    struct Impl;

private:
    SimState& state();
    std::unique_ptr<Impl> impl_;
};

}  // namespace sim
