#include "sim/Simulator.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/core/Log.h"
#include "sim/SimulatorImpl.h"

namespace sim {
namespace {

std::optional<Json> readJsonFile(const std::string& path, std::string& error) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = "cannot read " + path;
        return std::nullopt;
    }
    std::stringstream text;
    text << in.rdbuf();
    auto doc = core::jsonParse(text.str());
    if (!doc) error = path + " is not valid JSON";
    return doc;
}

// A loopback port P such that P and P + 1 are both free at this moment.
int probeFreePair() {
    for (int attempt = 0; attempt < 50; ++attempt) {
        int a = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        int b = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof addr;
        int port = 0;
        if (a >= 0 && b >= 0 && ::bind(a, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0 &&
            ::getsockname(a, reinterpret_cast<sockaddr*>(&addr), &len) == 0) {
            port = ntohs(addr.sin_port);
            addr.sin_port = htons(static_cast<uint16_t>(port + 1));
            if (port >= 65535 || ::bind(b, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0) port = 0;
        }
        if (a >= 0) ::close(a);
        if (b >= 0) ::close(b);
        if (port) return port;
    }
    return 0;
}

// Releases a server that is bound but never listened (httplib closes its socket only in stop()
// of a running server).
void releaseBound(httplib::Server& server) {
    std::thread t([&] { server.listen_after_bind(); });
    for (int i = 0; i < 5000 && !server.is_running(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    server.stop();
    t.join();
}

bool waitRunning(const httplib::Server& server) {
    for (int i = 0; i < 5000; ++i) {
        if (server.is_running()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

}  // namespace

Simulator::Simulator(SimulatorOptions options) : impl_(std::make_unique<Impl>()) { impl_->options = std::move(options); }

Simulator::~Simulator() { stop(); }

SimState& Simulator::state() { return impl_->state; }

std::string Simulator::defaultWorldPath() { return std::string(TAMOR_RESOURCES_DIR) + "/sim/world.json"; }
std::string Simulator::defaultClientsPath() { return std::string(TAMOR_RESOURCES_DIR) + "/sim/clients.json"; }

std::vector<ClientApp> Simulator::clientsFromJson(const Json& doc, std::string& error) {
    std::vector<ClientApp> out;
    if (!doc.is_object()) {
        error = "the clients file is not a JSON object";
        return out;
    }
    const std::string suffix = "_client_id";
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        if (key.size() <= suffix.size() || key.compare(key.size() - suffix.size(), suffix.size(), suffix) != 0) continue;
        std::string name = key.substr(0, key.size() - suffix.size());
        auto id = core::jsonStringIf(doc, key);
        auto secret = core::jsonStringIf(doc, name + "_client_secret");
        if (!id || !secret || id->empty() || secret->empty()) {
            error = "client " + name + " needs a string id and secret";
            return {};
        }
        out.push_back({name, *id, *secret});
    }
    if (out.empty()) error = "the clients file names no client application";
    return out;
}

bool Simulator::start(std::string& error) {
    Impl& d = *impl_;
    if (d.running) return true;
    const SimulatorOptions& o = d.options;

    auto clientsDoc = readJsonFile(o.clientsPath.empty() ? defaultClientsPath() : o.clientsPath, error);
    if (!clientsDoc) return false;
    d.state.clients = clientsFromJson(*clientsDoc, error);
    if (d.state.clients.empty()) return false;
    auto worldDoc = readJsonFile(o.worldPath.empty() ? defaultWorldPath() : o.worldPath, error);
    if (!worldDoc) return false;
    if (!World::fromJson(*worldDoc, "http://127.0.0.1:0", 0, error)) return false;  // checked before binding

    if (o.https) {
        std::string dir = (std::filesystem::temp_directory_path() / "tamor-sim-XXXXXX").string();
        if (!::mkdtemp(dir.data())) {
            error = "cannot make a temporary folder for the certificate";
            return false;
        }
        d.certificateDir = dir;
        if (!Certificate::create(dir, d.certificate, error)) return false;
    }

    for (int attempt = 0; attempt < 20 && !d.port; ++attempt) {
        int port = o.port ? o.port : probeFreePair();
        if (!port) break;
        d.http = std::make_unique<httplib::Server>();
        // An answer's head and body leave in separate writes: without this the body waits for
        // the client's delayed acknowledgement of the head (40 ms on loopback). The setting
        // takes effect when the socket is made, so before binding.
        d.http->set_tcp_nodelay(true);
        if (!d.http->bind_to_port("127.0.0.1", port)) {
            d.http.reset();
            if (o.port) break;
            continue;
        }
        if (o.https) {
            d.https = std::make_unique<httplib::SSLServer>(d.certificate.certPath.c_str(), d.certificate.keyPath.c_str());
            d.https->set_tcp_nodelay(true);
            if (!d.https->is_valid() || !d.https->bind_to_port("127.0.0.1", port + 1)) {
                d.https.reset();
                releaseBound(*d.http);
                d.http.reset();
                if (o.port) break;
                continue;
            }
        }
        d.port = port;
    }
    if (!d.port) {
        error = o.port ? "cannot listen on 127.0.0.1 ports " + std::to_string(o.port) + " and " + std::to_string(o.port + 1)
                       : "no free pair of loopback ports";
        return false;
    }

    d.state.baseUrl = "http://127.0.0.1:" + std::to_string(d.port);
    d.state.httpsBaseUrl = o.https ? "https://127.0.0.1:" + std::to_string(d.port + 1) : d.state.baseUrl;
    d.state.fixedNow = o.fixedNow;
    std::int64_t shift = 0;
    if (o.shiftDates && core::jsonInt64(*worldDoc, "time_base") > 0)
        shift = d.state.now() - core::jsonInt64(*worldDoc, "time_base");
    auto world = World::fromJson(*worldDoc, d.state.baseUrl, shift, error, o.shiftContentDates);
    d.loadedWorld = *world;
    d.state.world = std::move(*world);
    d.state.methods = MethodRegistry::standard();
    d.state.stopping = false;

    d.installRoutes(*d.http);
    d.httpThread = std::thread([&d] { d.http->listen_after_bind(); });
    bool ok = waitRunning(*d.http);
    if (d.https) {
        d.installRoutes(*d.https);
        d.httpsThread = std::thread([&d] { d.https->listen_after_bind(); });
        ok = waitRunning(*d.https) && ok;
    }
    d.running = true;
    if (!ok) {
        stop();
        error = "the server did not start";
        return false;
    }
    core::logInfo("service simulator on " + d.state.baseUrl + (o.https ? " and " + d.state.httpsBaseUrl : ""));
    return true;
}

void Simulator::resetWorld() {
    Impl& d = *impl_;
    {
        std::lock_guard lock(d.state.mutex);
        SimState& s = d.state;
        s.world = d.loadedWorld;
        s.captchas.clear();
        s.rules.clear();
        s.hostile.clear();
        s.longPollFailure = 0;
        s.longPollFailures = 0;
        s.received.clear();
        s.uploadTickets.clear();
        s.uploads.clear();
        s.devices.clear();
        s.signups.clear();
    }
    d.state.changed.notify_all();
}

void Simulator::stop() {
    Impl& d = *impl_;
    {
        std::lock_guard lock(d.state.mutex);
        d.state.stopping = true;
    }
    d.state.changed.notify_all();  // long polls and delays end at once
    d.relay.stop();
    if (d.http) d.http->stop();
    if (d.https) d.https->stop();
    if (d.httpThread.joinable()) d.httpThread.join();
    if (d.httpsThread.joinable()) d.httpsThread.join();
    d.http.reset();
    d.https.reset();
    if (!d.certificateDir.empty()) {
        std::error_code ec;
        std::filesystem::remove_all(d.certificateDir, ec);
        d.certificateDir.clear();
    }
    d.running = false;
    d.port = 0;
}

bool Simulator::isRunning() const { return impl_->running; }
int Simulator::port() const { return impl_->port; }
int Simulator::httpsPort() const { return impl_->port && impl_->options.https ? impl_->port + 1 : 0; }
std::string Simulator::baseUrl() const { return impl_->state.baseUrl; }
std::string Simulator::httpsBaseUrl() const { return impl_->state.httpsBaseUrl; }
std::string Simulator::caPath() const { return impl_->certificate.certPath; }

Json Simulator::control(const std::string& action, const Json& body) {
    if (action == "voip" && core::jsonBool(body, "relay")) {
        std::string error;
        if (startCallRelay(error).empty()) return {{"error", error}};
    }
    return impl_->control(action, body);
}

std::string Simulator::startCallRelay(std::string& error) {
    if (!impl_->relay.start(error)) return {};
    std::lock_guard lock(state().mutex);
    state().rtmpUrl = impl_->relay.url();
    return state().rtmpUrl;
}

std::int64_t Simulator::callRelayRelayed() const { return impl_->relay.relayed(); }
std::int64_t Simulator::callRelayEchoed() const { return impl_->relay.echoed(); }

}  // namespace sim
