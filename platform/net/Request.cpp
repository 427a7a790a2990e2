#include "platform/net/Request.h"

namespace net {

Request::Request(std::string url, CachePolicy policy, double timeoutInterval)
    : url_(std::move(url)), timeout_(timeoutInterval), cachePolicy_(policy) {}

void Request::setValueForHTTPHeaderField(std::optional<std::string> value, std::string_view name) {
    if (value) headers_.set(name, std::move(*value));
    else headers_.remove(name);
}

void Request::setHTTPBody(std::string body) {
    body_ = std::move(body);
    hasBody_ = true;
    bodyStream_.reset();
}

void Request::setHTTPBodyStream(std::shared_ptr<InputStream> stream) {
    bodyStream_ = std::move(stream);
    body_.clear();
    hasBody_ = false;
}

}  // namespace net
