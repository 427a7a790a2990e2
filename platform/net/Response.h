#pragma once
// The head of an answer. A file URL gives a response that is not an HTTP response.
#include <cstdint>
#include <string>

#include "platform/net/Headers.h"

namespace net {

struct Response {
    std::string url;
    bool isHTTP = true;
    int statusCode = 0;
    Headers headers;
    std::string mimeType;          // lower case, "" when the answer names none
    std::string textEncodingName;  // the charset parameter, "" when none
    std::int64_t expectedContentLength = -1;

    // Fills mimeType and textEncodingName from a Content-Type value.
    void parseContentType(std::string_view value);
};

}  // namespace net
