#pragma once
#include <optional>
#include <string>

#include "platform/core/Error.h"

// Where the service lives and who the client says it is. Nothing here is built into the code:
// the values come from a JSON file (`tamor --config FILE`) or, for a local simulator, from
// its address and the simulator's client file.
struct TamorServiceConfig {
    std::string api_http;     // base address of the method API over http
    std::string api_https;    // the same over https
    std::string token_https;  // base address of the token endpoint (https)
    std::string ca_file;      // an extra CA certificate to trust; empty: the system's
    // Base address of the static map picture service for places; empty: places show without
    // a picture. No public default: a place's coordinates go only where the config says.
    std::string static_map_host;
    // The service's web site ("host" or "host:port") and its older name, which the link router
    // reads as pages of the site; empty: no link is taken for the site's. No public default.
    std::string web_host;
    std::string old_web_host;
    std::string phone_client_id;
    std::string phone_client_secret;
    std::string tablet_client_id;
    std::string tablet_client_secret;

    // Reads the keys above from a JSON file. Missing addresses or identities are an error.
    static std::optional<TamorServiceConfig> fromFile(const std::string& path, core::Error& error);
    // A server speaking http on URL's port and https on the next port, with the identities of
    // clientsFile (by default the simulator's, resources/sim/clients.json); it serves the
    // static map pictures too.
    static std::optional<TamorServiceConfig> forService(const std::string& url, core::Error& error,
                                                        const std::string& clientsFile = {});

    // The identity of the running idiom.
    const std::string& clientId(bool tablet) const { return tablet ? tablet_client_id : phone_client_id; }
    const std::string& clientSecret(bool tablet) const { return tablet ? tablet_client_secret : phone_client_secret; }
};
