#pragma once
// Makes the transport's URL requests: default headers on every request, parameters in the URL
// or a form-encoded body, and multipart upload requests.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "SDK/transport/TamorQueryString.h"
#include "SDK/transport/TamorStreamingMultipartFormData.h"
#include "platform/core/Object.h"
#include "platform/net/Operation.h"

class TamorHTTPClient : public core::Object {
public:
    using BodyBlock = std::function<void(TamorStreamingMultipartFormData& formData)>;

    TamorHTTPClient();

    net::OperationQueue& operationQueue() { return operationQueue_; }
    const net::Headers& defaultHeaders() const { return defaultHeaders_; }
    // No value removes the header.
    void setDefaultHeaderValue(std::string_view header, std::optional<std::string> value);

    // parameters: null pointer for none (an empty map is still a map).
    net::Request requestWithMethodPathParametersBaseURL(const std::string& method, const std::string& path,
                                                        const core::Json* parameters, const std::string& baseURL) const;
    net::Request multipartFormRequestWithMethodPathParametersConstructingBodyWithBlockBaseURL(
        const std::string& method, const std::string& path, const core::Json* parameters, const BodyBlock& block,
        const std::string& baseURL) const;

    void enqueueHTTPRequestOperation(const TamorHTTPRequestOperation::Ptr& operation);

    // The user's languages, most preferred first (from the locale settings; "en" when none).
    static std::vector<std::string> preferredLanguages();

private:
    net::Headers defaultHeaders_;
    net::OperationQueue operationQueue_{"com.tamor.networking.http-client"};
};
