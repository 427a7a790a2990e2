// From a message entering the simulator to the engine: 200 messages from a friend, each
// injected while the engine holds a poll, timed on loopback to
//  - handover: the poll's answer applied and the new ids handed to the fetch;
//  - delivered: "didRecievedNewMessages" posted (the fetch is one script round trip);
//  - fetch: the script round trip alone (delivered minus handover).
// Iteration time is the delivered time, or the handover time while the fetch posts nothing.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <unistd.h>

#include "SDK/api/TamorAPIController.h"
#include "SDK/methods/AuthMethods.h"
#include "SDK/methods/MessagesMethods.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorUser.h"
#include "messaging/MessagesController.h"
#include "messaging/MessagesNotifications.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Paths.h"
#include "platform/core/RunLoop.h"
#include "platform/core/UserDefaults.h"
#include "platform/net/Connection.h"
#include "sim/Simulator.h"
#include "storage/APIStorage.h"

namespace {

using Clock = std::chrono::steady_clock;
constexpr int kMessages = 200;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = static_cast<size_t>(p * static_cast<double>(v.size() - 1) + 0.5);
    return v[std::min(i, v.size() - 1)];
}

bool signIn(sim::Simulator& sim) {
    auto api = TamorAPIController::Instance();
    core::Error error;
    auto config = TamorServiceConfig::forService(sim.baseUrl(), error);
    if (!config) return false;
    api->configure(*config);
    auto login = std::make_shared<auth_login_req>();
    login->username = "demo@tamor.example";
    login->password = "demo-pass-2024";
    login->client_id = config->phone_client_id;
    login->client_secret = config->phone_client_secret;
    bool done = false;
    login->setDidFinishBlock([&](const std::shared_ptr<TamorRequest>&) { done = true; });
    api->sendRequestViaHTTPS(login, true);
    if (!core::RunLoop::main().runUntil([&] { return done; }, 10)) return false;
    auto res = login->responseAs<auth_login_res>();
    if (!res || !res->isSuccess()) return false;
    api->setSession(res->access_token.toString(), res->secret.toString(), res->user_id.json());
    return true;
}

void BM_InjectionToEngine(benchmark::State& state) {
    sim::Simulator sim;
    std::string error;
    if (!sim.start(error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    net::Connection::setCAFile(sim.caPath());
    if (!signIn(sim)) {
        state.SkipWithError("sign-in failed");
        return;
    }
    auto engine = MessagesController::create();
    auto& loop = core::RunLoop::main();

    std::int64_t waiting = 0;
    Clock::time_point handedOver, delivered;
    engine->setNewMessagesHandler([&](const std::vector<std::int64_t>& mids) {
        if (std::find(mids.begin(), mids.end(), waiting) != mids.end()) handedOver = Clock::now();
        engine->loadMessages(mids);
    });
    const int observer = 0;
    core::NotificationCenter::defaultCenter().addObserver(&observer, kDidRecievedNewMessages, [&](const core::Notification& n) {
        auto carrier = n.objectAs<messages_getById_req>();
        auto got = carrier ? carrier->responseAs<messages_getById_res>() : nullptr;
        if (!got || !got->messages) return;
        for (const auto& m : *got->messages)
            if (m->mid.toInt64() == waiting) delivered = Clock::now();
    });

    engine->getLongPollServer();
    if (!loop.runUntil([&] { return engine->longPollOperation != nullptr; }, 10)) {
        state.SkipWithError("no poll");
        return;
    }

    std::vector<double> toHandover, toDelivered, fetch;
    bool fetchPosts = true;
    int n = 0;
    for (auto _ : state) {
        // Let the poll reach the server and be held there.
        loop.runUntil([] { return false; }, 0.005);
        handedOver = delivered = {};
        const auto injected = Clock::now();
        core::Json sent = sim.control("message", {{"from", 2}, {"to", 1}, {"body", "bench " + std::to_string(n++)}});
        waiting = core::jsonInt64(sent, "mid");
        if (!loop.runUntil([&] { return handedOver != Clock::time_point{}; }, 10)) {
            state.SkipWithError("a message did not arrive");
            break;
        }
        if (fetchPosts) fetchPosts = loop.runUntil([&] { return delivered != Clock::time_point{}; }, 5);
        toHandover.push_back(ms(handedOver - injected));
        if (fetchPosts) {
            toDelivered.push_back(ms(delivered - injected));
            fetch.push_back(ms(delivered - handedOver));
        }
        state.SetIterationTime((fetchPosts ? toDelivered.back() : toHandover.back()) / 1000.0);
        loop.runUntil([&] { return engine->longPollOperation != nullptr; }, 10);
    }
    core::NotificationCenter::defaultCenter().removeObserver(&observer);
    state.counters["handover_median_ms"] = percentile(toHandover, 0.5);
    state.counters["handover_p99_ms"] = percentile(toHandover, 0.99);
    state.counters["delivered_median_ms"] = percentile(toDelivered, 0.5);
    state.counters["delivered_p99_ms"] = percentile(toDelivered, 0.99);
    state.counters["fetch_median_ms"] = percentile(fetch, 0.5);
    state.counters["fetch_p99_ms"] = percentile(fetch, 0.99);
    engine->cleanUp();
    TamorAPIController::Instance()->cleanUp();
}
BENCHMARK(BM_InjectionToEngine)->Iterations(kMessages)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    core::RunLoop::bindMainToCurrentThread();
    core::setLogLevel(core::LogLevel::Warning);
    auto dir = std::filesystem::temp_directory_path() / ("longpoll-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    core::Paths::configure(dir.string());
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    core::UserDefaults::setStandard(nullptr);
    std::filesystem::remove_all(dir);
    return 0;
}
