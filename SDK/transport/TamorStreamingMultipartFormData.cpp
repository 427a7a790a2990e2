#include "SDK/transport/TamorStreamingMultipartFormData.h"

TamorStreamingMultipartFormData::TamorStreamingMultipartFormData(net::Request request, TamorStringEncoding encoding)
    : request_(std::move(request)), stringEncoding_(encoding), bodyStream_(std::make_shared<TamorMultipartBodyStream>(encoding)) {}

void TamorStreamingMultipartFormData::appendPartWithFormDataName(std::string data, std::string name) {
    bodyStream_->addFormDataName(std::move(data), std::move(name));
}

bool TamorStreamingMultipartFormData::appendPartWithFileURLNameError(const std::string& fileURL, std::string name,
                                                                     net::Error* error) {
    return bodyStream_->addFileFromURLNameError(fileURL, std::move(name), error);
}

net::Request TamorStreamingMultipartFormData::requestByFinalizingMultipartFormData() {
    if (bodyStream_->empty()) return request_;
    request_.setValueForHTTPHeaderField(std::string("multipart/form-data; boundary=") + TamorMultipartFormBoundary,
                                        "Content-Type");
    request_.setValueForHTTPHeaderField(std::to_string(bodyStream_->contentLength()), "Content-Length");
    request_.setHTTPBodyStream(bodyStream_);
    return request_;
}
