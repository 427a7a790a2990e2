#include "SDK/transport/TamorMultipartBodyStream.h"

namespace {
std::string boundaryText(const char* format) {
    // format: 'i' initial, 'e' encapsulation, 'f' final
    std::string b = TamorMultipartFormBoundary;
    switch (*format) {
        case 'i': return "--" + b + "\r\n";
        case 'e': return "\r\n--" + b + "\r\n";
        default: return "\r\n--" + b + "--\r\n";
    }
}
}  // namespace

TamorMultipartBodyStreamElementPtr TamorMultipartBodyStreamElements::nextObject() {
    if (elementCursor_ + 1 >= static_cast<long>(elements_.size())) {
        elementCursor_ = static_cast<long>(elements_.size());
        return nullptr;
    }
    return elements_[static_cast<std::size_t>(++elementCursor_)];
}

std::uint64_t TamorMultipartBodyStreamElements::contentLength() const {
    std::uint64_t total = 0;
    for (const auto& e : elements_) total += e->contentLength();
    return total;
}

void TamorMultipartBodyStreamElements::appendPartWithFormDataName(std::string data, std::string name) {
    appendPartWithElement(TamorMultipartBodyStreamFormData::elementFromDataWithName(std::move(data), std::move(name), stringEncoding_));
}

bool TamorMultipartBodyStreamElements::appendPartWithFileURLNameError(const std::string& url, std::string name,
                                                                      net::Error* error) {
    auto element = TamorMultipartBodyStreamFileData::elementFromFileURL(url, std::move(name), stringEncoding_, error);
    if (!element) return false;
    appendPartWithElement(element);
    return true;
}

void TamorMultipartBodyStreamElements::appendPartWithElement(const TamorMultipartBodyStreamElementPtr& element) {
    if (elements_.empty()) {
        elements_.push_back(TamorMultipartBodyStreamBoundary::boundaryFromString(boundaryText("i"), stringEncoding_));
        elements_.push_back(TamorMultipartBodyStreamBoundary::boundaryFromString(boundaryText("f"), stringEncoding_));
    }
    if (elements_.size() > 2)
        insertElementBeforeFinalBoundary(TamorMultipartBodyStreamBoundary::boundaryFromString(boundaryText("e"), stringEncoding_));
    insertElementBeforeFinalBoundary(element->headerElement());
    insertElementBeforeFinalBoundary(element);
}

void TamorMultipartBodyStreamElements::insertElementBeforeFinalBoundary(TamorMultipartBodyStreamElementPtr element) {
    if (!element) return;
    auto at = elements_.empty() ? elements_.end() : elements_.end() - 1;
    elements_.insert(at, std::move(element));
}

void TamorMultipartBodyStream::addFormDataName(std::string data, std::string name) {
    assert(status_ == net::StreamStatus::NotOpen && "parts are added before the body is read");
    elements_.appendPartWithFormDataName(std::move(data), std::move(name));
}

bool TamorMultipartBodyStream::addFileFromURLNameError(const std::string& url, std::string name, net::Error* error) {
    assert(status_ == net::StreamStatus::NotOpen && "parts are added before the body is read");
    return elements_.appendPartWithFileURLNameError(url, std::move(name), error);
}

long TamorMultipartBodyStream::read(std::uint8_t* buffer, std::size_t maxLength) {
    assert(status_ != net::StreamStatus::NotOpen && "the body stream is opened before it is read");
    if (status_ == net::StreamStatus::Closed) return 0;
    if (!current_) current_ = elements_.nextObject();
    std::size_t gathered = 0;
    while (current_ && gathered < maxLength) {
        long n = current_->read(buffer + gathered, maxLength - gathered);
        if (n < 0) {
            error_ = current_->readError();
            status_ = net::StreamStatus::Error;
            return n;
        }
        if (n == 0) current_ = elements_.nextObject();
        gathered += static_cast<std::size_t>(n);
    }
    return static_cast<long>(gathered);
}
