#pragma once
// A URL request: what to send. A value; copies share the body stream, as a stream can be read
// only once.
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Headers.h"
#include "platform/net/Stream.h"

namespace net {

enum class CachePolicy {
    UseProtocolCachePolicy = 0,
    ReloadIgnoringLocalCacheData = 1,
    ReturnCacheDataElseLoad = 2,
    ReturnCacheDataDontLoad = 3,
};

class Request {
public:
    static constexpr double kDefaultTimeoutInterval = 60.0;

    Request() = default;
    explicit Request(std::string url, CachePolicy policy = CachePolicy::UseProtocolCachePolicy,
                     double timeoutInterval = kDefaultTimeoutInterval);

    const std::string& url() const { return url_; }
    void setURL(std::string url) { url_ = std::move(url); }

    const std::string& httpMethod() const { return method_; }
    void setHTTPMethod(std::string method) { method_ = std::move(method); }

    const Headers& allHTTPHeaderFields() const { return headers_; }
    void setAllHTTPHeaderFields(Headers headers) { headers_ = std::move(headers); }
    std::optional<std::string> valueForHTTPHeaderField(std::string_view name) const { return headers_.get(name); }
    // An empty optional removes the field.
    void setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name);

    // A body in memory, or a stream the connection pulls the body from; setting one drops the other.
    const std::string& httpBody() const { return body_; }
    bool hasHTTPBody() const { return hasBody_; }
    void setHTTPBody(std::string body);
    const std::shared_ptr<InputStream>& httpBodyStream() const { return bodyStream_; }
    void setHTTPBodyStream(std::shared_ptr<InputStream> stream);

    // Idle time-out: how long the exchange may go without progress before it fails.
    double timeoutInterval() const { return timeout_; }
    void setTimeoutInterval(double seconds) { timeout_ = seconds; }
    CachePolicy cachePolicy() const { return cachePolicy_; }
    void setCachePolicy(CachePolicy p) { cachePolicy_ = p; }

private:
    std::string url_;
    std::string method_ = "GET";
    Headers headers_;
    std::string body_;
    bool hasBody_ = false;
    std::shared_ptr<InputStream> bodyStream_;
    double timeout_ = kDefaultTimeoutInterval;
    CachePolicy cachePolicy_ = CachePolicy::UseProtocolCachePolicy;
};

}  // namespace net
