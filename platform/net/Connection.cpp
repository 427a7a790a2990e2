#include "platform/net/Connection.h"

#include <curl/curl.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/MimeType.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Url.h"

namespace net {
namespace {

std::mutex gCAFileMutex;
std::string gCAFile;

std::optional<std::int64_t> parseInt64(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    std::int64_t v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p == s.data()) return std::nullopt;
    return v;
}

struct CallbackScope {
    bool& flag;
    bool previous;
    explicit CallbackScope(bool& f) : flag(f), previous(f) { flag = true; }
    ~CallbackScope() { flag = previous; }
};

struct CodeText {
    std::int64_t code;
    const char* text;
};

CodeText mapCurlCode(CURLcode c, long osErrno) {
    switch (c) {
        case CURLE_OPERATION_TIMEDOUT: return {urlerr::TimedOut, "The request timed out."};
        case CURLE_COULDNT_RESOLVE_HOST: return {urlerr::CannotFindHost, "A server with the specified hostname could not be found."};
        case CURLE_COULDNT_CONNECT:
            if (osErrno == ENETUNREACH || osErrno == ENETDOWN)
                return {urlerr::NotConnectedToInternet, "The Internet connection appears to be offline."};
            return {urlerr::CannotConnectToHost, "Could not connect to the server."};
        case CURLE_SEND_ERROR:
        case CURLE_RECV_ERROR:
        case CURLE_GOT_NOTHING:
        case CURLE_PARTIAL_FILE:
        case CURLE_HTTP2:
        case CURLE_HTTP2_STREAM: return {urlerr::NetworkConnectionLost, "The network connection was lost."};
        case CURLE_TOO_MANY_REDIRECTS: return {urlerr::HTTPTooManyRedirects, "Too many HTTP redirects."};
        case CURLE_UNSUPPORTED_PROTOCOL: return {urlerr::UnsupportedURL, "Unsupported URL."};
        case CURLE_URL_MALFORMAT: return {urlerr::BadURL, "Bad URL."};
        case CURLE_PEER_FAILED_VERIFICATION:
        case CURLE_SSL_CACERT_BADFILE:
        case CURLE_SSL_ISSUER_ERROR: return {urlerr::ServerCertificateUntrusted, "The certificate for this server is invalid."};
        case CURLE_SSL_CONNECT_ERROR:
        case CURLE_SSL_CERTPROBLEM:
        case CURLE_SSL_CIPHER:
        case CURLE_SSL_ENGINE_NOTFOUND:
        case CURLE_SSL_ENGINE_SETFAILED:
        case CURLE_SSL_SHUTDOWN_FAILED:
        case CURLE_SSL_CRL_BADFILE: return {urlerr::SecureConnectionFailed, "A TLS error caused the secure connection to fail."};
        case CURLE_FILE_COULDNT_READ_FILE: return {urlerr::FileDoesNotExist, "The requested file does not exist."};
        case CURLE_BAD_CONTENT_ENCODING: return {urlerr::CannotDecodeRawData, "The answer's content encoding could not be decoded."};
        case CURLE_READ_ERROR:
        case CURLE_ABORTED_BY_CALLBACK: return {urlerr::RequestBodyStreamExhausted, "The request body stream failed."};
        default: return {urlerr::Unknown, "An unknown network error occurred."};
    }
}

}  // namespace

void Connection::setCAFile(std::string path) {
    std::lock_guard lock(gCAFileMutex);
    gCAFile = std::move(path);
}

std::string Connection::caFile() {
    std::lock_guard lock(gCAFileMutex);
    return gCAFile;
}

std::shared_ptr<Connection> Connection::create(Request request, std::shared_ptr<ConnectionDelegate> delegate) {
    return std::shared_ptr<Connection>(new Connection(std::move(request), std::move(delegate)));
}

Connection::Connection(Request request, std::shared_ptr<ConnectionDelegate> delegate)
    : request_(std::move(request)), delegate_(std::move(delegate)) {}

Connection::~Connection() {
    // A started transfer released its handle on the network thread when it ended (teardown);
    // what is left here is only ever a handle that never reached the multi handle.
    if (easy_) curl_easy_cleanup(easy_);
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
}

void Connection::start() {
    auto& thread = NetworkThread::shared();
    if (thread.isCurrent()) return startOnThread();
    thread.perform([self = shared_from_this()] { self->startOnThread(); });
}

void Connection::cancel() {
    // Marked at once, so that nothing reaches the delegate from here on, even before the
    // network thread has run the teardown.
    cancelRequested_ = true;
    auto& thread = NetworkThread::shared();
    if (thread.isCurrent()) return cancelOnThread();
    thread.perform([self = shared_from_this()] { self->cancelOnThread(); });
}

void Connection::startOnThread() {
    if (started_ || isCancelled()) return;
    started_ = true;
    CURL* e = curl_easy_init();
    easy_ = e;
    const std::string& method = request_.httpMethod();
    curl_easy_setopt(e, CURLOPT_URL, request_.url().c_str());
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer_);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https,file");
    // A server may send us elsewhere on the web, never to a local file.
    curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, followRedirects_ ? 1L : 0L);
    curl_easy_setopt(e, CURLOPT_MAXREDIRS, 16L);
    curl_easy_setopt(e, CURLOPT_BUFFERSIZE, 256L * 1024L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    if (std::string ca = caFile(); !ca.empty()) curl_easy_setopt(e, CURLOPT_CAINFO, ca.c_str());

    double timeout = request_.timeoutInterval();
    if (std::isfinite(timeout) && timeout > 0) {
        curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(std::ceil(timeout * 1000.0)));
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(e, CURLOPT_LOW_SPEED_TIME, std::max(1L, static_cast<long>(std::ceil(timeout))));
    }

    curl_slist* list = nullptr;
    std::optional<std::int64_t> declaredLength;
    for (const auto& [name, value] : request_.allHTTPHeaderFields().fields()) {
        if (equalsIgnoringCase(name, "Accept-Encoding")) {
            // Asked through curl so that it also decodes what the server compresses.
            curl_easy_setopt(e, CURLOPT_ACCEPT_ENCODING, value.c_str());
            continue;
        }
        if (equalsIgnoringCase(name, "Content-Length")) {
            declaredLength = parseInt64(value);
            continue;
        }
        list = curl_slist_append(list, (name + ": " + value).c_str());
    }
    list = curl_slist_append(list, "Expect:");
    headerList_ = list;
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, list);

    const auto& stream = request_.httpBodyStream();
    bool hasBody = request_.hasHTTPBody() || stream;
    if (method == "HEAD") {
        curl_easy_setopt(e, CURLOPT_NOBODY, 1L);
    } else if (method == "GET" && !hasBody) {
        curl_easy_setopt(e, CURLOPT_HTTPGET, 1L);
    } else {
        if (method != "POST") curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, method.c_str());
        if (stream) {
            curl_easy_setopt(e, CURLOPT_POST, 1L);
            curl_easy_setopt(e, CURLOPT_READFUNCTION, &Connection::onRead);
            curl_easy_setopt(e, CURLOPT_READDATA, this);
            if (declaredLength) {
                curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(*declaredLength));
                uploadExpected_ = *declaredLength;
            }
            stream->open();
        } else if (request_.hasHTTPBody() || method == "POST") {
            const std::string& body = request_.httpBody();
            curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
            curl_easy_setopt(e, CURLOPT_POSTFIELDS, body.data());
            uploadExpected_ = static_cast<std::int64_t>(body.size());
        }
    }
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Connection::onHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Connection::onWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(e, CURLOPT_XFERINFOFUNCTION, &Connection::onProgress);
    curl_easy_setopt(e, CURLOPT_XFERINFODATA, this);

    selfWhileRunning_ = shared_from_this();
    NetworkThread::shared().add(this, e);
}

void Connection::cancelOnThread() {
    if (cancelled_) return;
    cancelled_ = true;
    delegate_.reset();
    // Inside one of curl's callbacks the handle cannot leave the multi handle: the callback
    // answers "abort" instead, and the transfer's end tears it down.
    if (started_ && !inCallback_) teardown();
}

void Connection::teardown() {
    if (!selfWhileRunning_) return;
    auto keep = std::move(selfWhileRunning_);
    NetworkThread::shared().remove(this, easy_);
    // The handle is freed here, on the network thread and while the multi handle it shared
    // connections with still exists: whoever keeps this object afterwards (a request, a
    // static torn down at exit) holds no curl state at all.
    curl_easy_cleanup(easy_);
    easy_ = nullptr;
    if (headerList_) curl_slist_free_all(static_cast<curl_slist*>(headerList_));
    headerList_ = nullptr;
    if (const auto& stream = request_.httpBodyStream()) stream->close();
    delegate_.reset();
}

void Connection::abandon() {
    cancelRequested_ = true;
    cancelled_ = true;
    delegate_.reset();
    teardown();
}

void Connection::deliverResponseIfNeeded() {
    if (responseDelivered_) return;
    responseDelivered_ = true;
    if (url::isFileURL(request_.url())) {
        pending_ = Response{};
        pending_.url = request_.url();
        pending_.isHTTP = false;
        pending_.mimeType = core::mimeTypeForExtension(url::pathExtension(request_.url()));
        curl_off_t length = -1;
        if (easy_ && curl_easy_getinfo(easy_, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) == CURLE_OK) pending_.expectedContentLength = length;
    }
    CallbackScope scope(inCallback_);
    if (isCancelled()) return;
    if (auto d = delegate_) d->connectionDidReceiveResponse(*this, pending_);
}

std::size_t Connection::onHeader(char* data, std::size_t size, std::size_t count, void* p) {
    auto* c = static_cast<Connection*>(p);
    std::size_t n = size * count;
    if (c->isCancelled()) return 0;
    std::string_view line(data, n);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    if (line.rfind("HTTP/", 0) == 0) {
        c->pending_ = Response{};
        c->inHeaderBlock_ = true;
        auto sp = line.find(' ');
        if (sp != std::string_view::npos) c->pending_.statusCode = static_cast<int>(parseInt64(line.substr(sp + 1)).value_or(0));
        return n;
    }
    if (!c->inHeaderBlock_) return n;
    if (!line.empty()) {
        auto colon = line.find(':');
        if (colon != std::string_view::npos) {
            std::string_view value = line.substr(colon + 1);
            while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
            c->pending_.headers.add(line.substr(0, colon), value);
        }
        return n;
    }
    // End of one header block: interim answers and redirects that curl follows are skipped.
    c->inHeaderBlock_ = false;
    int status = c->pending_.statusCode;
    if (status >= 100 && status < 200) return n;
    if (c->followRedirects_ && status >= 300 && status < 400 && c->pending_.headers.has("Location")) return n;
    char* effective = nullptr;
    curl_easy_getinfo(c->easy_, CURLINFO_EFFECTIVE_URL, &effective);
    c->pending_.url = effective ? effective : c->request_.url();
    c->pending_.isHTTP = true;
    if (auto type = c->pending_.headers.get("Content-Type")) c->pending_.parseContentType(*type);
    if (auto length = c->pending_.headers.get("Content-Length")) c->pending_.expectedContentLength = parseInt64(*length).value_or(-1);
    c->responseDelivered_ = false;
    c->deliverResponseIfNeeded();
    return c->isCancelled() ? 0 : n;
}

std::size_t Connection::onWrite(char* data, std::size_t size, std::size_t count, void* p) {
    auto* c = static_cast<Connection*>(p);
    std::size_t n = size * count;
    if (c->isCancelled()) return 0;
    c->deliverResponseIfNeeded();
    CallbackScope scope(c->inCallback_);
    if (auto d = c->delegate_) d->connectionDidReceiveData(*c, reinterpret_cast<const std::uint8_t*>(data), n);
    return c->isCancelled() ? 0 : n;
}

std::size_t Connection::onRead(char* buffer, std::size_t size, std::size_t count, void* p) {
    auto* c = static_cast<Connection*>(p);
    if (c->isCancelled()) return CURL_READFUNC_ABORT;
    const auto& stream = c->request_.httpBodyStream();
    long n = stream->read(reinterpret_cast<std::uint8_t*>(buffer), size * count);
    if (n < 0) {
        c->bodyStreamError_ = stream->streamError();
        return CURL_READFUNC_ABORT;
    }
    return static_cast<std::size_t>(n);
}

int Connection::onProgress(void* p, std::int64_t, std::int64_t, std::int64_t ulTotal, std::int64_t ulNow) {
    auto* c = static_cast<Connection*>(p);
    if (c->isCancelled()) return 1;
    if (ulNow > c->uploadSent_) {
        std::int64_t delta = ulNow - c->uploadSent_;
        c->uploadSent_ = ulNow;
        std::int64_t expected = c->uploadExpected_ >= 0 ? c->uploadExpected_ : (ulTotal > 0 ? ulTotal : -1);
        CallbackScope scope(c->inCallback_);
        if (auto d = c->delegate_) d->connectionDidSendBodyData(*c, delta, ulNow, expected);
    }
    return c->isCancelled() ? 1 : 0;
}

Error Connection::errorFor(int curlCode) const {
    auto code = static_cast<CURLcode>(curlCode);
    if (bodyStreamError_) return *bodyStreamError_;
    long osErrno = 0;
    if (easy_) curl_easy_getinfo(easy_, CURLINFO_OS_ERRNO, &osErrno);
    auto [urlCode, text] = mapCurlCode(code, osErrno);
    nlohmann::json info = nlohmann::json::object();
    // The failing URL without its query: a token or a password must not travel into logs.
    info[kFailingURLErrorKey] = core::redactUrl(request_.url());
    std::string detail = errorBuffer_[0] ? std::string(errorBuffer_) : std::string(curl_easy_strerror(code));
    info[kDebugDescriptionErrorKey] = detail;
    return Error(kURLErrorDomain, urlCode, text, std::move(info));
}

void Connection::transferDone(int curlCode) {
    auto keep = shared_from_this();
    auto delegate = delegate_;
    if (isCancelled() || !delegate) {
        teardown();
        return;
    }
    if (curlCode == CURLE_OK) {
        deliverResponseIfNeeded();
        teardown();
        if (!isCancelled()) delegate->connectionDidFinishLoading(*this);
    } else {
        Error error = errorFor(curlCode);
        teardown();
        delegate->connectionDidFailWithError(*this, error);
    }
}

}  // namespace net
