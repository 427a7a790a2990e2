#include "SDK/api/TamorServiceConfig.h"

#include <fstream>
#include <sstream>

#include "platform/core/Json.h"
#include "platform/core/Log.h"
#include "platform/core/Url.h"

namespace {

core::Error configError(const std::string& what) { return core::Error(core::kCoreErrorDomain, 1, what); }

std::optional<core::Json> readJsonFile(const std::string& path, core::Error& error) {
    std::ifstream in(path);
    if (!in) {
        error = configError("cannot read " + path);
        return std::nullopt;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    auto json = core::jsonParse(ss.str());
    if (!json || !json->is_object()) {
        error = configError(path + " is not a JSON object");
        return std::nullopt;
    }
    return json;
}

bool readIdentities(const core::Json& j, TamorServiceConfig& c, const std::string& source, core::Error& error) {
    struct Key {
        const char* name;
        std::string* field;
    };
    const Key keys[] = {{"phone_client_id", &c.phone_client_id},
                        {"phone_client_secret", &c.phone_client_secret},
                        {"tablet_client_id", &c.tablet_client_id},
                        {"tablet_client_secret", &c.tablet_client_secret}};
    for (const auto& k : keys) {
        *k.field = core::jsonString(j, k.name);
        if (k.field->empty()) {
            error = configError(source + " has no " + k.name);
            return false;
        }
    }
    return true;
}

std::string trimSlash(std::string s) {
    while (!s.empty() && s.back() == '/') s.pop_back();
    return s;
}

}  // namespace

std::optional<TamorServiceConfig> TamorServiceConfig::fromFile(const std::string& path, core::Error& error) {
    auto j = readJsonFile(path, error);
    if (!j) return std::nullopt;
    TamorServiceConfig c;
    c.api_http = trimSlash(core::jsonString(*j, "api_http"));
    c.api_https = trimSlash(core::jsonString(*j, "api_https"));
    c.token_https = trimSlash(core::jsonString(*j, "token_https"));
    c.ca_file = core::jsonString(*j, "ca_file");
    c.static_map_host = trimSlash(core::jsonString(*j, "static_map_host"));
    c.web_host = trimSlash(core::jsonString(*j, "web_host"));
    // The site is kept with its scheme; a bare host name is a public site, so https.
    if (!c.web_host.empty() && c.web_host.find("://") == std::string::npos) c.web_host = "https://" + c.web_host;
    c.old_web_host = trimSlash(core::jsonString(*j, "old_web_host"));
    if (c.api_http.empty() || c.api_https.empty() || c.token_https.empty()) {
        error = configError(path + " needs api_http, api_https and token_https");
        return std::nullopt;
    }
    // The token endpoint receives the member's password and the client secret.
    auto token = core::Url::parse(c.token_https);
    if (!token || token->scheme() != "https" || token->host().empty()) {
        error = configError(path + ": token_https must be an https:// address (the password is sent there), not " +
                            core::redactUrl(c.token_https));
        return std::nullopt;
    }
    if (!readIdentities(*j, c, path, error)) return std::nullopt;
    return c;
}

std::optional<TamorServiceConfig> TamorServiceConfig::forService(const std::string& url, core::Error& error,
                                                                 const std::string& clientsFile) {
    auto parsed = core::Url::parse(url);
    if (!parsed || parsed->host().empty() || (parsed->scheme() != "http" && parsed->scheme() != "https")) {
        error = configError("not a service address: " + core::redactUrl(url));
        return std::nullopt;
    }
    int port = parsed->port().value_or(80);
    std::string host = parsed->host();
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    TamorServiceConfig c;
    c.api_http = "http://" + host + ":" + std::to_string(port);
    c.api_https = "https://" + host + ":" + std::to_string(port + 1);
    c.token_https = c.api_https;
    c.static_map_host = c.api_http;
    // The simulator is the whole service, its web site included, which it serves over plain http.
    c.web_host = c.api_http;
    // Its world writes links to the site by the service's public name: the address above
    // carries a port that changes from run to run.
    c.old_web_host = "tamor.example";
    std::string file = clientsFile.empty() ? std::string(TAMOR_RESOURCES_DIR) + "/sim/clients.json" : clientsFile;
    auto j = readJsonFile(file, error);
    if (!j || !readIdentities(*j, c, file, error)) return std::nullopt;
    return c;
}
