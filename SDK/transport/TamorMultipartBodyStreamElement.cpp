#include "SDK/transport/TamorMultipartBodyStreamElement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/core/MimeType.h"
#include "platform/net/Url.h"

namespace {

// A header parameter's value in quotes: a quote or backslash inside is escaped and control
// characters (a line break above all) are dropped, so a file's name can neither end its
// parameter early, add another one, nor start a header of its own.
std::string quotedParameter(std::string_view value) {
    std::string out;
    out.reserve(value.size() + 2);
    out += '"';
    for (char c : value) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7F) continue;
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    out += '"';
    return out;
}

}  // namespace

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
        {{"Content-Disposition", "form-data; name=" + quotedParameter(name())}}, stringEncoding()));
}

std::shared_ptr<TamorMultipartBodyStreamFileData> TamorMultipartBodyStreamFileData::elementFromFileURL(
    const std::string& url, std::string name, TamorStringEncoding encoding, net::Error* error) {
    auto fail = [&](const std::string& reason) {
        if (error) {
            nlohmann::json info = {{net::kFailingURLErrorKey, url}, {net::kLocalizedFailureReasonErrorKey, reason}};
            *error = net::Error(TamorNetworkingErrorDomain, net::urlerr::BadURL, reason, std::move(info));
        }
        return nullptr;
    };
    auto path = net::url::filePath(url);
    if (!path) return fail("Expected URL to be a file URL");
    // The file is opened and examined here, where the upload is set up, and not when the
    // transfer first reads it: that read runs on the network thread, and an open that waits (a
    // pipe with no writer, a device) would stop every transfer behind it. Opening without
    // waiting answers at once for a pipe too, and only a plain file is sent.
    const int fd = ::open(path->c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT || errno == ENOTDIR) return fail("File URL not reachable.");
        return fail(std::string("The file cannot be read: ") + std::strerror(errno));
    }
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return fail("Only a regular file can be sent.");
    }
    // Reads of a plain file never wait; the flag only mattered for the open.
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    std::shared_ptr<TamorMultipartBodyStreamFileData> element(
        new TamorMultipartBodyStreamFileData(url, *path, std::move(name), encoding));
    element->fd_ = fd;
    element->size_ = static_cast<std::uint64_t>(st.st_size);
    return element;
}

TamorMultipartBodyStreamFileData::~TamorMultipartBodyStreamFileData() {
    if (fd_ >= 0) ::close(fd_);
}

TamorMultipartBodyStreamElementPtr TamorMultipartBodyStreamFileData::headerElement() const {
    auto slash = path_.rfind('/');
    std::string fileName = slash == std::string::npos ? path_ : path_.substr(slash + 1);
    TamorMultipartBodyStreamElementHeader::HeaderList headers{
        {"Content-Disposition", "form-data; name=" + quotedParameter(name()) + "; filename=" + quotedParameter(fileName)}};
    if (std::string type = core::mimeTypeForExtension(net::url::pathExtension(path_)); !type.empty())
        headers.emplace_back("Content-Type", type);
    return TamorMultipartBodyStreamElementHeader::headerFromData(
        TamorMultipartBodyStreamElementHeader::dataForHeadersDict(headers, stringEncoding()));
}

long TamorMultipartBodyStreamFileData::read(std::uint8_t* buffer, std::size_t maxLength) {
    if (done_) return 0;
    // The body's length was announced from the size at set-up: exactly that many bytes go.
    const std::uint64_t left = size_ - cursor_;
    if (left == 0 || fd_ < 0) {
        if (fd_ >= 0) ::close(fd_);
        fd_ = -1;
        done_ = true;
        return 0;
    }
    for (;;) {
        ssize_t n = ::read(fd_, buffer, static_cast<std::size_t>(std::min<std::uint64_t>(maxLength, left)));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            readError_ = net::Error(net::kPOSIXErrorDomain, errno, std::strerror(errno));
            return -1;
        }
        if (n == 0) {
            readError_ = net::Error(net::kPOSIXErrorDomain, EIO, "the file became shorter while it was sent");
            return -1;
        }
        cursor_ += static_cast<std::uint64_t>(n);
        return static_cast<long>(n);
    }
}

std::shared_ptr<TamorMultipartBodyStreamBoundary> TamorMultipartBodyStreamBoundary::boundaryFromString(
    std::string boundary, TamorStringEncoding encoding) {
    return std::make_shared<TamorMultipartBodyStreamBoundary>(std::move(boundary), encoding);
}
