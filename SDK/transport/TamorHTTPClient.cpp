#include "SDK/transport/TamorHTTPClient.h"

#include <cstdio>
#include <cstdlib>

#include "platform/core/Device.h"
#include "platform/net/Url.h"

namespace {
const char* kBundleIdentifier = "com.tamor.client";
const char* kBundleVersion = "1.0";
}  // namespace

std::vector<std::string> TamorHTTPClient::preferredLanguages() {
    std::vector<std::string> out;
    for (const char* var : {"LANGUAGE", "LC_ALL", "LANG"}) {
        const char* value = std::getenv(var);
        if (!value || !*value) continue;
        std::string_view rest = value;
        while (!rest.empty()) {
            auto colon = rest.find(':');
            std::string item(rest.substr(0, colon));
            rest = colon == std::string_view::npos ? std::string_view{} : rest.substr(colon + 1);
            item = item.substr(0, item.find_first_of("_.@"));
            if (!item.empty() && item != "C" && item != "POSIX" && std::find(out.begin(), out.end(), item) == out.end())
                out.push_back(item);
        }
        if (!out.empty()) break;
    }
    if (out.empty()) out.push_back("en");
    return out;
}

TamorHTTPClient::TamorHTTPClient() {
    defaultHeaders_.set("Accept-Encoding", "gzip");
    std::string languages;
    for (const auto& l : preferredLanguages()) languages += (languages.empty() ? "" : ", ") + l;
    defaultHeaders_.set("Accept-Language", languages + ", en-us;q=0.8");
    auto device = core::Device::profile();
    char scale[32];
    std::snprintf(scale, sizeof scale, "%f", device->scale > 0 ? device->scale : 1.0);
    defaultHeaders_.set("User-Agent", std::string(kBundleIdentifier) + "/" + kBundleVersion + " (unknown, " +
                                          device->systemName + " " + device->systemVersion + ", " + device->model +
                                          ", Scale/" + scale + ")");
    operationQueue_.setMaxConcurrentOperationCount(5);
}

void TamorHTTPClient::setDefaultHeaderValue(std::string_view header, std::optional<std::string> value) {
    if (value) defaultHeaders_.set(header, std::move(*value));
    else defaultHeaders_.remove(header);
}

net::Request TamorHTTPClient::requestWithMethodPathParametersBaseURL(const std::string& method, const std::string& path,
                                                                     const core::Json* parameters,
                                                                     const std::string& baseURL) const {
    net::Request request(net::url::resolve(path, baseURL));
    request.setHTTPMethod(method);
    request.setAllHTTPHeaderFields(defaultHeaders_);
    if (!parameters) return request;
    std::string query = TamorBuildQueryString(*parameters, TamorStringEncoding::UTF8);
    if (method == "GET" || method == "HEAD" || method == "DELETE") {
        bool hasQuery = request.url().find('?') != std::string::npos;
        request.setURL(request.url() + (hasQuery ? "&" : "?") + query);
    } else {
        request.setValueForHTTPHeaderField("application/x-www-form-urlencoded; charset=utf-8", "Content-Type");
        request.setHTTPBody(std::move(query));
    }
    return request;
}

net::Request TamorHTTPClient::multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
    const std::string& method, const std::string& path, const core::Json* parameters, const BodyBlock& block,
    const std::string& baseURL) const {
    TamorStreamingMultipartFormData formData(requestWithMethodPathParametersBaseURL(method, path, nullptr, baseURL),
                                             TamorStringEncoding::UTF8);
    if (parameters) {
        for (const auto& component : TamorQueryComponentsForValue(std::nullopt, *parameters)) {
            if (component.value.is_null()) continue;
            formData.appendPartWithFormDataName(component.valueText(), component.key);
        }
    }
    if (block) block(formData);
    return formData.requestByFinalizingMultipartFormData();
}

void TamorHTTPClient::enqueueHTTPRequestOperation(const TamorHTTPRequestOperation::Ptr& operation) {
    operationQueue_.addOperation(operation);
}
