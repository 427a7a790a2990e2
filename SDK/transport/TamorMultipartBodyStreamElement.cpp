#include "SDK/transport/TamorMultipartBodyStreamElement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/core/MimeType.h"
#include "platform/net/Url.h"

long TamorMultipartBodyStreamElement::readFrom(const std::string& bytes, std::uint8_t* buffer, std::size_t maxLength) {
    if (cursor_ >= bytes.size()) return 0;
    std::size_t n = std::min<std::size_t>(maxLength, bytes.size() - cursor_);
    std::memcpy(buffer, bytes.data() + cursor_, n);
    cursor_ += n;
    return static_cast<long>(n);
}

std::shared_ptr<TamorMultipartBodyStreamElementHeader> TamorMultipartBodyStreamElementHeader::headerFromData(std::string data) {
    return std::make_shared<TamorMultipartBodyStreamElementHeader>(std::move(data));
}

std::string TamorMultipartBodyStreamElementHeader::stringForHeadersDict(const HeaderList& headers) {
    std::string out;
    for (const auto& [name, value] : headers) out += name + ": " + value + "\r\n";
    return out + "\r\n";
}

std::string TamorMultipartBodyStreamElementHeader::dataForHeadersDict(const HeaderList& headers, TamorStringEncoding) {
    return stringForHeadersDict(headers);
}

std::shared_ptr<TamorMultipartBodyStreamFormData> TamorMultipartBodyStreamFormData::elementFromDataWithName(
    std::string data, std::string name, TamorStringEncoding encoding) {
    return std::make_shared<TamorMultipartBodyStreamFormData>(std::move(data), std::move(name), encoding);
}

TamorMultipartBodyStreamElementPtr TamorMultipartBodyStreamFormData::headerElement() const {
    return TamorMultipartBodyStreamElementHeader::headerFromData(TamorMultipartBodyStreamElementHeader::dataForHeadersDict(
        {{"Content-Disposition", "form-data; name=\"" + name() + "\""}}, stringEncoding()));
}

std::shared_ptr<TamorMultipartBodyStreamFileData> TamorMultipartBodyStreamFileData::elementFromFileURL(
    const std::string& url, std::string name, TamorStringEncoding encoding, net::Error* error) {
    auto fail = [&](const char* reason) {
        if (error) {
            nlohmann::json info = {{net::kFailingURLErrorKey, url}, {net::kLocalizedFailureReasonErrorKey, reason}};
            *error = net::Error(TamorNetworkingErrorDomain, net::urlerr::BadURL, reason, std::move(info));
        }
        return nullptr;
    };
    auto path = net::url::filePath(url);
    if (!path) return fail("Expected URL to be a file URL");
    struct stat st {};
    if (::stat(path->c_str(), &st) != 0) return fail("File URL not reachable.");
    return std::shared_ptr<TamorMultipartBodyStreamFileData>(
        new TamorMultipartBodyStreamFileData(url, *path, std::move(name), encoding));
}

TamorMultipartBodyStreamFileData::~TamorMultipartBodyStreamFileData() {
    if (fd_ >= 0) ::close(fd_);
}

std::uint64_t TamorMultipartBodyStreamFileData::contentLength() const {
    struct stat st {};
    if (::stat(path_.c_str(), &st) != 0) return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

TamorMultipartBodyStreamElementPtr TamorMultipartBodyStreamFileData::headerElement() const {
    auto slash = path_.rfind('/');
    std::string fileName = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    TamorMultipartBodyStreamElementHeader::HeaderList headers{
        {"Content-Disposition", "form-data; name=\"" + name() + "\"; filename=\"" + fileName + "\""}};
    if (std::string type = core::mimeTypeForExtension(net::url::pathExtension(path_)); !type.empty())
        headers.emplace_back("Content-Type", type);
    return TamorMultipartBodyStreamElementHeader::headerFromData(
        TamorMultipartBodyStreamElementHeader::dataForHeadersDict(headers, stringEncoding()));
}

long TamorMultipartBodyStreamFileData::read(std::uint8_t* buffer, std::size_t maxLength) {
    if (done_) return 0;
    if (fd_ < 0) {
        fd_ = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd_ < 0) {
            readError_ = net::Error(net::kPOSIXErrorDomain, errno, std::strerror(errno));
            return -1;
        }
    }
    for (;;) {
        ssize_t n = ::read(fd_, buffer, maxLength);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readError_ = net::Error(net::kPOSIXErrorDomain, errno, std::strerror(errno));
            return -1;
        }
        if (n == 0) {
            ::close(fd_);
            fd_ = -1;
            done_ = true;
        }
        cursor_ += static_cast<std::uint64_t>(n);
        return static_cast<long>(n);
    }
}

std::shared_ptr<TamorMultipartBodyStreamBoundary> TamorMultipartBodyStreamBoundary::boundaryFromString(
    std::string boundary, TamorStringEncoding encoding) {
    return std::make_shared<TamorMultipartBodyStreamBoundary>(std::move(boundary), encoding);
}
