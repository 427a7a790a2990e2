#include "app/ServiceSetup.h"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "SDK/api/TamorAPIController.h"
#include "views/ChatAttachView.h"
#include "messaging/LinkRouter.h"
#include "walls/WallViewController.h"
#include "platform/core/AtomicFile.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Paths.h"
#include "platform/net/Connection.h"

namespace app {
namespace {

// The demo member's login and password as the demo world names them.
void readDemoMember(const std::string& worldPath, ServiceSetup& setup) {
    std::ifstream in(worldPath);
    std::stringstream ss;
    ss << in.rdbuf();
    auto world = core::jsonParse(ss.str());
    if (!world) return;
    auto uid = core::jsonInt64(*world, "demo_uid");
    if (const core::Json* members = core::jsonArrayIf(*world, "members")) {
        for (const auto& m : *members) {
            if (core::jsonInt64(m, "uid") != uid) continue;
            setup.demoLogin = core::jsonString(m, "login");
            setup.demoPassword = core::jsonString(m, "password");
        }
    }
}

// The built-in simulator listens where it did last time when it can: its addresses, and so
// the image URLs of its world, stay the same from one start to the next, and the image cache
// on disk serves them again.
std::string portFile() { return core::Paths::caches() + "/simulator-port"; }

// The tour's simulator: a clock standing at the demo world's own time and the world's dates
// as written, so that every run shows the same relative times.
std::unique_ptr<sim::Simulator> startTourSimulator(std::int64_t now, std::string& error) {
    sim::SimulatorOptions options;
    options.shiftDates = false;
    options.fixedNow = now;
    auto simulator = std::make_unique<sim::Simulator>(options);
    if (!simulator->start(error)) return nullptr;
    return simulator;
}

// The program's own simulator: the whole demo world dated from today, so that the news and
// the answers, asked for by time window, hold entries on any day it runs.
sim::SimulatorOptions embeddedOptions() {
    sim::SimulatorOptions options;
    options.shiftContentDates = true;
    return options;
}

std::unique_ptr<sim::Simulator> startEmbeddedSimulator(std::string& error) {
    int port = 0;
    if (auto text = core::readWholeFile(portFile())) port = std::atoi(text->c_str());
    if (port > 0 && port < 65535) {
        sim::SimulatorOptions options = embeddedOptions();
        options.port = port;
        auto simulator = std::make_unique<sim::Simulator>(options);
        std::string ignored;
        if (simulator->start(ignored)) return simulator;
    }
    auto simulator = std::make_unique<sim::Simulator>(embeddedOptions());
    if (!simulator->start(error)) return nullptr;
    if (auto e = core::writeFileAtomically(portFile(), std::to_string(simulator->port())))
        core::logWarning("cannot remember the simulator's port: " + e->description());
    return simulator;
}

}  // namespace

std::int64_t demoWorldTime() {
    auto text = core::readWholeFile(sim::Simulator::defaultWorldPath());
    auto world = text ? core::jsonParse(*text) : std::nullopt;
    return world ? core::jsonInt64(*world, "time_base") : 0;
}

std::optional<ServiceSetup> setUpService(const Options& options, std::string& error) {
    ServiceSetup setup;
    core::Error configError;
    if (!options.config.empty()) {
        auto c = TamorServiceConfig::fromFile(options.config, configError);
        if (!c) {
            error = configError.localizedDescription();
            return std::nullopt;
        }
        setup.config = *c;
    } else if (!options.service.empty()) {
        auto c = TamorServiceConfig::forService(options.service, configError);
        if (!c) {
            error = configError.localizedDescription();
            return std::nullopt;
        }
        setup.config = *c;
    } else {
        setup.embedded = options.tour.empty() ? startEmbeddedSimulator(error)
                                              : startTourSimulator(demoWorldTime(), error);
        if (!setup.embedded) return std::nullopt;
        auto c = TamorServiceConfig::forService(setup.embedded->baseUrl(), configError);
        if (!c) {
            error = configError.localizedDescription();
            return std::nullopt;
        }
        setup.config = *c;
        setup.config.ca_file = setup.embedded->caPath();
        readDemoMember(sim::Simulator::defaultWorldPath(), setup);
        core::logInfo("built-in service simulator at " + setup.embedded->baseUrl());
    }
    if (!options.caFile.empty()) setup.config.ca_file = options.caFile;
    if (!setup.config.ca_file.empty()) net::Connection::setCAFile(setup.config.ca_file);
    TamorAPIController::Instance()->configure(setup.config);
    ChatAttachView::setStaticMapHost(setup.config.static_map_host);
    // The web site's hosts, as the static map's, come from the config only.
    LinkHosts::setConfigured({setup.config.web_host, setup.config.old_web_host});
    WallViewController::setSiteAddress(setup.config.web_host);
    return setup;
}

}  // namespace app
