// tamor-sim: the service simulator as a program, for the demo and for trying the API by hand.
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <string>

#include <unistd.h>

#include "sim/Simulator.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;
void onSignal(int) { g_stop = 1; }

void usage(std::FILE* out) {
    std::fputs("usage: tamor-sim [--port N] [--world FILE] [--clients FILE] [--no-https] [--keep-dates]\n"
               "  --port N        plain HTTP on 127.0.0.1:N and HTTPS on N+1 (default: a free pair)\n"
               "  --world FILE    the world to serve (default: resources/sim/world.json)\n"
               "  --clients FILE  the client applications allowed to sign in (default: resources/sim/clients.json)\n"
               "  --no-https      plain HTTP only\n"
               "  --keep-dates    keep the world's dates instead of moving them up to now\n",
               out);
}

}  // namespace

int main(int argc, char** argv) {
    sim::SimulatorOptions options;
    options.shiftContentDates = true;  // a stand-alone service looks recent on any day
    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        auto value = [&]() -> std::string {
            if (i + 1 >= argc) {
                std::fprintf(stderr, "tamor-sim: %s needs a value\n", arg.c_str());
                std::exit(2);
            }
            return argv[++i];
        };
        if (arg == "--port") {
            std::string v = value();
            char* end = nullptr;
            long port = std::strtol(v.c_str(), &end, 10);
            if (*end || port < 1 || port > 65534) {
                std::fprintf(stderr, "tamor-sim: --port takes a number from 1 to 65534\n");
                return 2;
            }
            options.port = static_cast<int>(port);
        } else if (arg == "--world") {
            options.worldPath = value();
        } else if (arg == "--clients") {
            options.clientsPath = value();
        } else if (arg == "--no-https") {
            options.https = false;
        } else if (arg == "--keep-dates") {
            options.shiftDates = false;
            options.shiftContentDates = false;
        } else if (arg == "--help" || arg == "-h") {
            usage(stdout);
            return 0;
        } else {
            std::fprintf(stderr, "tamor-sim: unknown option %s\n", arg.c_str());
            usage(stderr);
            return 2;
        }
    }

    sim::Simulator simulator(options);
    std::string error;
    if (!simulator.start(error)) {
        std::fprintf(stderr, "tamor-sim: %s\n", error.c_str());
        return 1;
    }
    std::printf("service:  %s\n", simulator.baseUrl().c_str());
    if (simulator.httpsPort()) {
        std::printf("https:    %s\n", simulator.httpsBaseUrl().c_str());
        std::printf("ca file:  %s\n", simulator.caPath().c_str());
    }
    std::printf("control:  %s/_sim/\n", simulator.baseUrl().c_str());
    // Calls to the world's members carry media through the simulator's own relay, and the
    // called member picks up at once, as with the simulator built into the program (no client
    // of theirs would answer otherwise); the control's "voip" turns it off.
    simulator.control("voip", {{"auto_answer", true}});
    if (std::string relay = simulator.startCallRelay(error); !relay.empty())
        std::printf("calls:    %s\n", relay.c_str());
    else
        std::fprintf(stderr, "tamor-sim: %s\n", error.c_str());
    std::fflush(stdout);

    std::signal(SIGINT, onSignal);
    std::signal(SIGTERM, onSignal);
    while (!g_stop) usleep(200 * 1000);
    simulator.stop();
    return 0;
}
