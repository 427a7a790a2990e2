#pragma once
#include <string>

namespace sim {

// A self-signed certificate for 127.0.0.1 and localhost, made fresh for one run. It is its own
// authority, so a client that trusts certPath (as its CA file) accepts the HTTPS port.
struct Certificate {
    std::string certPath;
    std::string keyPath;  // readable by the owner only

    // Writes cert.pem and key.pem into dir. False with a reason on failure.
    static bool create(const std::string& dir, Certificate& out, std::string& error);
};

}  // namespace sim
