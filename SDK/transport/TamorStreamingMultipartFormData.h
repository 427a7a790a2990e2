#pragma once
// Builds a multipart upload request: the caller appends parts, and the finished request
// carries a body stream with "multipart/form-data" and the body's length.
#include <memory>

#include "SDK/transport/TamorMultipartBodyStream.h"
#include "platform/net/Request.h"

class TamorStreamingMultipartFormData {
public:
    TamorStreamingMultipartFormData(net::Request request, TamorStringEncoding encoding = TamorStringEncoding::UTF8);

    void appendPartWithFormDataName(std::string data, std::string name);
    // False, with *error filled in when given, for a URL that is not a file URL or names no file.
    bool appendPartWithFileURLNameError(const std::string& fileURL, std::string name, net::Error* error = nullptr);
    // With at least one part: the request with the body stream, "Content-Type" and
    // "Content-Length"; without any, the request unchanged.
    net::Request requestByFinalizingMultipartFormData();

    const std::shared_ptr<TamorMultipartBodyStream>& bodyStream() const { return bodyStream_; }
    const net::Request& request() const { return request_; }
    TamorStringEncoding stringEncoding() const { return stringEncoding_; }

private:
    net::Request request_;
    TamorStringEncoding stringEncoding_;
    std::shared_ptr<TamorMultipartBodyStream> bodyStream_;
};
