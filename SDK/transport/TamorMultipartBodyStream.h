#pragma once
// A multipart/form-data body produced piece by piece while the connection pulls it: the body is
// never assembled in memory, and a file part is read from disk only as it is sent.
#include <cassert>
#include <vector>

#include "SDK/transport/TamorMultipartBodyStreamElement.h"
#include "platform/net/Stream.h"

inline constexpr const char* TamorMultipartFormBoundary = "Boundary+0xAbCdEfGbOuNdArY";

// The ordered elements of a body: initial boundary, then each part's header and content with an
// encapsulation boundary between parts, then the final boundary.
class TamorMultipartBodyStreamElements {
public:
    explicit TamorMultipartBodyStreamElements(TamorStringEncoding encoding = TamorStringEncoding::UTF8)
        : stringEncoding_(encoding) {}

    // The next element, or null after the last.
    TamorMultipartBodyStreamElementPtr nextObject();
    const std::vector<TamorMultipartBodyStreamElementPtr>& allObjects() const { return elements_; }
    std::uint64_t contentLength() const;

    void appendPartWithFormDataName(std::string data, std::string name);
    bool appendPartWithFileURLNameError(const std::string& url, std::string name, net::Error* error);
    void appendPartWithElement(const TamorMultipartBodyStreamElementPtr& element);
    void insertElementBeforeFinalBoundary(TamorMultipartBodyStreamElementPtr element);

    long elementCursor() const { return elementCursor_; }

private:
    TamorStringEncoding stringEncoding_;
    long elementCursor_ = -1;
    std::vector<TamorMultipartBodyStreamElementPtr> elements_;
};

class TamorMultipartBodyStream final : public net::InputStream {
public:
    explicit TamorMultipartBodyStream(TamorStringEncoding encoding = TamorStringEncoding::UTF8)
        : elements_(encoding), stringEncoding_(encoding) {}

    // Only before the stream is opened.
    void addFormDataName(std::string data, std::string name);
    bool addFileFromURLNameError(const std::string& url, std::string name, net::Error* error);

    // The body's total length: 64 bits, as a video may be larger than 4 GiB.
    std::uint64_t contentLength() const { return elements_.contentLength(); }
    bool empty() const { return elements_.allObjects().empty(); }
    TamorStringEncoding stringEncoding() const { return stringEncoding_; }

    void open() override { status_ = net::StreamStatus::Open; }
    void close() override { status_ = net::StreamStatus::Closed; }
    long read(std::uint8_t* buffer, std::size_t maxLength) override;
    bool hasBytesAvailable() const override { return status_ == net::StreamStatus::Open; }
    net::StreamStatus streamStatus() const override { return status_; }
    std::optional<net::Error> streamError() const override { return error_; }

    const TamorMultipartBodyStreamElements& elements() const { return elements_; }
    const TamorMultipartBodyStreamElementPtr& currentElement() const { return current_; }

private:
    TamorMultipartBodyStreamElements elements_;
    TamorStringEncoding stringEncoding_;
    TamorMultipartBodyStreamElementPtr current_;
    net::StreamStatus status_ = net::StreamStatus::NotOpen;
    std::optional<net::Error> error_;
};
