#pragma once
// A simulator on loopback and a small client that signs calls the way the real client does.
#include <httplib.h>

#include <cctype>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "sim/FormBody.h"
#include "sim/Simulator.h"

namespace simtest {

using core::Json;
using Pairs = std::vector<std::pair<std::string, std::string>>;

// Letters, digits and - _ . ' * , [ ] stay; every other byte becomes %XX.
inline std::string escape(const std::string& v) {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (unsigned char c : v) {
        if (std::isalnum(c) || std::string_view("-_.'*,[]").find(static_cast<char>(c)) != std::string_view::npos) {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        }
    }
    return out;
}

inline std::string encode(const Pairs& pairs) {
    std::string out;
    for (const auto& [k, v] : pairs) out += (out.empty() ? "" : "&") + k + "=" + escape(v);
    return out;
}

class SimFixture {
public:
    explicit SimFixture(sim::SimulatorOptions options = quiet()) : sim(options) {
        std::string error;
        started = sim.start(error);
        startError = error;
        http = std::make_unique<httplib::Client>(sim.baseUrl());
        http->set_read_timeout(30);
    }

    static sim::SimulatorOptions quiet() {
        sim::SimulatorOptions o;
        o.shiftDates = false;
        return o;
    }

    // The token request over HTTPS, trusting the simulator's certificate.
    httplib::Result token(const Pairs& extra, const std::string& username = "demo@tamor.example",
                          const std::string& password = "demo-pass-2024") {
        Pairs p = {{"grant_type", "password"}, {"client_id", "3087106"}, {"client_secret", "Kq7TzP2mWb9XcRf4LsNd"},
                   {"username", username}, {"password", password}};
        p.insert(p.end(), extra.begin(), extra.end());
        httplib::SSLClient tls("127.0.0.1", sim.httpsPort());
        tls.set_ca_cert_path(sim.caPath().c_str());
        tls.enable_server_certificate_verification(true);
        return tls.Get(("/token/?" + encode(p)).c_str());
    }

    bool signIn(const std::string& username = "demo@tamor.example", const std::string& password = "demo-pass-2024") {
        auto res = token({}, username, password);
        if (!res || res->status != 200) return false;
        Json j = Json::parse(res->body);
        accessToken = j["access_token"];
        secret = j["secret"];
        uid = j["user_id"];
        return true;
    }

    // A signed call; the body the client would send.
    std::string signedBody(const std::string& method, const Pairs& params) const {
        std::string q = encode(params);
        q += (q.empty() ? "" : "&") + std::string("access_token=") + accessToken;
        return q + "&sig=" + sim::signatureFor("/method/" + method, q, secret);
    }

    httplib::Result post(const std::string& path, const std::string& body) {
        return http->Post(path.c_str(), body, "application/x-www-form-urlencoded; charset=utf-8");
    }

    Json call(const std::string& method, const Pairs& params = {}) {
        auto res = post("/method/" + method, signedBody(method, params));
        if (!res) return {{"transport_error", static_cast<int>(res.error())}};
        auto j = core::jsonParse(res->body);
        return j ? *j : Json{{"not_json", res->body}};
    }

    sim::Simulator sim;
    bool started = false;
    std::string startError;
    std::unique_ptr<httplib::Client> http;
    std::string accessToken;
    std::string secret;
    std::int64_t uid = 0;
};

}  // namespace simtest
