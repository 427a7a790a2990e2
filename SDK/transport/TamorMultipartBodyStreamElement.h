#pragma once
// The pieces of a multipart body, read one after another by the body stream: boundary lines,
// a part's header block, a form field's bytes, a file's bytes (opened and checked when the
// part is added, read from disk only while the connection pulls them).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "platform/net/Error.h"

// Headers and boundaries are written in UTF-8, the one text encoding the system uses.
enum class TamorStringEncoding { UTF8 };

class TamorMultipartBodyStreamElement {
public:
    TamorMultipartBodyStreamElement(std::string name, TamorStringEncoding encoding)
        : name_(std::move(name)), stringEncoding_(encoding) {}
    virtual ~TamorMultipartBodyStreamElement() = default;
    TamorMultipartBodyStreamElement(const TamorMultipartBodyStreamElement&) = delete;
    TamorMultipartBodyStreamElement& operator=(const TamorMultipartBodyStreamElement&) = delete;

    // Bytes copied (0 once everything was delivered), or a negative count on a read failure.
    virtual long read(std::uint8_t* buffer, std::size_t maxLength) = 0;
    virtual std::uint64_t contentLength() const = 0;
    // The header block that precedes a part; null for headers and boundaries themselves.
    virtual std::shared_ptr<TamorMultipartBodyStreamElement> headerElement() const { return nullptr; }
    virtual std::optional<net::Error> readError() const { return std::nullopt; }

    const std::string& name() const { return name_; }
    TamorStringEncoding stringEncoding() const { return stringEncoding_; }
    std::uint64_t cursor() const { return cursor_; }

protected:
    // Copies from bytes at the cursor as much as fits.
    long readFrom(const std::string& bytes, std::uint8_t* buffer, std::size_t maxLength);
    std::uint64_t cursor_ = 0;

private:
    std::string name_;
    TamorStringEncoding stringEncoding_;
};

using TamorMultipartBodyStreamElementPtr = std::shared_ptr<TamorMultipartBodyStreamElement>;

class TamorMultipartBodyStreamElementHeader final : public TamorMultipartBodyStreamElement {
public:
    using HeaderList = std::vector<std::pair<std::string, std::string>>;
    explicit TamorMultipartBodyStreamElementHeader(std::string headerData)
        : TamorMultipartBodyStreamElement("", TamorStringEncoding::UTF8), headerData_(std::move(headerData)) {}
    static std::shared_ptr<TamorMultipartBodyStreamElementHeader> headerFromData(std::string data);
    // "Name: value\r\n" for each header in order, then "\r\n".
    static std::string stringForHeadersDict(const HeaderList& headers);
    static std::string dataForHeadersDict(const HeaderList& headers, TamorStringEncoding encoding);

    long read(std::uint8_t* buffer, std::size_t maxLength) override { return readFrom(headerData_, buffer, maxLength); }
    std::uint64_t contentLength() const override { return headerData_.size(); }
    const std::string& headerData() const { return headerData_; }

private:
    std::string headerData_;
};

class TamorMultipartBodyStreamFormData final : public TamorMultipartBodyStreamElement {
public:
    TamorMultipartBodyStreamFormData(std::string data, std::string name, TamorStringEncoding encoding)
        : TamorMultipartBodyStreamElement(std::move(name), encoding), formData_(std::move(data)) {}
    static std::shared_ptr<TamorMultipartBodyStreamFormData> elementFromDataWithName(std::string data, std::string name,
                                                                                    TamorStringEncoding encoding);
    long read(std::uint8_t* buffer, std::size_t maxLength) override { return readFrom(formData_, buffer, maxLength); }
    std::uint64_t contentLength() const override { return formData_.size(); }
    TamorMultipartBodyStreamElementPtr headerElement() const override;
    const std::string& formData() const { return formData_; }

private:
    std::string formData_;
};

class TamorMultipartBodyStreamFileData final : public TamorMultipartBodyStreamElement {
public:
    // Null with *error filled in (when given) for a URL that is not a file URL, names no file,
    // or names something other than a plain file this process may read. The file stays open
    // from here on, and its size now is the part's length.
    static std::shared_ptr<TamorMultipartBodyStreamFileData> elementFromFileURL(const std::string& url, std::string name,
                                                                               TamorStringEncoding encoding,
                                                                               net::Error* error);
    ~TamorMultipartBodyStreamFileData() override;

    long read(std::uint8_t* buffer, std::size_t maxLength) override;
    std::uint64_t contentLength() const override { return size_; }
    TamorMultipartBodyStreamElementPtr headerElement() const override;
    std::optional<net::Error> readError() const override { return readError_; }
    const std::string& url() const { return url_; }

private:
    TamorMultipartBodyStreamFileData(std::string url, std::string path, std::string name, TamorStringEncoding encoding)
        : TamorMultipartBodyStreamElement(std::move(name), encoding), url_(std::move(url)), path_(std::move(path)) {}
    std::string url_;
    std::string path_;
    int fd_ = -1;
    std::uint64_t size_ = 0;
    bool done_ = false;
    std::optional<net::Error> readError_;
};

class TamorMultipartBodyStreamBoundary final : public TamorMultipartBodyStreamElement {
public:
    TamorMultipartBodyStreamBoundary(std::string boundary, TamorStringEncoding encoding)
        : TamorMultipartBodyStreamElement("", encoding), boundaryData_(std::move(boundary)) {}
    static std::shared_ptr<TamorMultipartBodyStreamBoundary> boundaryFromString(std::string boundary,
                                                                              TamorStringEncoding encoding);
    long read(std::uint8_t* buffer, std::size_t maxLength) override { return readFrom(boundaryData_, buffer, maxLength); }
    std::uint64_t contentLength() const override { return boundaryData_.size(); }
    const std::string& boundaryData() const { return boundaryData_; }

private:
    std::string boundaryData_;
};
