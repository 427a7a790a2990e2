#include "SDK/transport/TamorHTTPRequestOperation.h"

#include <unicode/ucnv.h>

#include <map>

// g++ 12 at -O3 reports a false -Wrestrict inside std::string's inlined copies (GCC bug 105329).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wrestrict"
#endif

#include "platform/core/DispatchQueue.h"
#include "platform/core/Log.h"
#include "platform/core/NotificationCenter.h"
#include "platform/net/Headers.h"

namespace {

const char* keyForState(std::int16_t state) {
    switch (state) {
        case TamorHTTPRequestOperation::Ready: return "isReady";
        case TamorHTTPRequestOperation::Executing: return "isExecuting";
        case TamorHTTPRequestOperation::Finished: return "isFinished";
        case TamorHTTPRequestOperation::Paused: return "isPaused";
        default: return "state";
    }
}

bool transitionAllowed(std::int16_t from, std::int16_t to, bool cancelled) {
    switch (from) {
        case TamorHTTPRequestOperation::Ready:
            return to == TamorHTTPRequestOperation::Executing || to == TamorHTTPRequestOperation::Paused ||
                   (to == TamorHTTPRequestOperation::Finished && cancelled);
        case TamorHTTPRequestOperation::Executing:
            return to == TamorHTTPRequestOperation::Finished || to == TamorHTTPRequestOperation::Paused;
        case TamorHTTPRequestOperation::Paused: return to == TamorHTTPRequestOperation::Ready;
        case TamorHTTPRequestOperation::Finished: return false;
        default: return true;
    }
}

// "200-299", "200,204,300-302": runs of consecutive codes in ascending order.
std::string describeCodes(const std::set<int>& codes) {
    std::string out;
    for (auto it = codes.begin(); it != codes.end();) {
        int first = *it, last = first;
        ++it;
        while (it != codes.end() && *it == last + 1) last = *it++;
        if (!out.empty()) out += ',';
        out += std::to_string(first);
        if (last != first) out += "-" + std::to_string(last);
    }
    return out;
}

std::string describeTypes(const std::set<std::string>& types) {
    std::string out = "{(";
    for (const auto& t : types) {
        if (out.size() > 2) out += ", ";
        out += t;
    }
    return out + ")}";
}

// The texts are keys of the string tables; with no translation loaded the key is the text.
std::string localizedFormat(std::string key) { return key; }

// Fills each "%@" or "%d" of format with the next argument, in order.
std::string fill(std::string_view format, std::initializer_list<std::string> args) {
    std::string out;
    auto arg = args.begin();
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && (format[i + 1] == '@' || format[i + 1] == 'd') && arg != args.end()) {
            out += *arg++;
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

struct ClassAdditions {
    std::set<int> codes;
    std::set<std::string> types;
    bool hasTypes = false;
};
std::mutex gAdditionsMutex;
std::map<std::string, ClassAdditions>& additions() {
    static std::map<std::string, ClassAdditions> map;
    return map;
}

const char* kClassName = "TamorHTTPRequestOperation";

}  // namespace

TamorHTTPRequestOperation::Ptr TamorHTTPRequestOperation::initWithRequest(net::Request request) {
    return Ptr(new TamorHTTPRequestOperation(std::move(request)));
}

TamorHTTPRequestOperation::TamorHTTPRequestOperation(net::Request request)
    : outputStream_(std::make_shared<net::MemoryOutputStream>()), request_(std::move(request)) {
    setState(Ready);
}

TamorHTTPRequestOperation::~TamorHTTPRequestOperation() {
    if (outputStream_) outputStream_->close();
}

// ---- class settings

std::set<int> TamorHTTPRequestOperation::addedStatusCodes(const std::string& cls, std::set<int> base) {
    std::lock_guard lock(gAdditionsMutex);
    auto it = additions().find(cls);
    if (it != additions().end()) base.insert(it->second.codes.begin(), it->second.codes.end());
    return base;
}

std::optional<std::set<std::string>> TamorHTTPRequestOperation::addedContentTypes(
    const std::string& cls, std::optional<std::set<std::string>> base) {
    std::lock_guard lock(gAdditionsMutex);
    auto it = additions().find(cls);
    if (it == additions().end() || !it->second.hasTypes) return base;
    std::set<std::string> out = base.value_or(std::set<std::string>{});
    out.insert(it->second.types.begin(), it->second.types.end());
    return out;
}

void TamorHTTPRequestOperation::recordStatusCodes(const std::string& cls, const std::set<int>& codes) {
    std::lock_guard lock(gAdditionsMutex);
    additions()[cls].codes.insert(codes.begin(), codes.end());
}

void TamorHTTPRequestOperation::recordContentTypes(const std::string& cls, const std::set<std::string>& types) {
    std::lock_guard lock(gAdditionsMutex);
    auto& a = additions()[cls];
    a.types.insert(types.begin(), types.end());
    a.hasTypes = true;
}

std::set<int> TamorHTTPRequestOperation::acceptableStatusCodes() {
    std::set<int> codes;
    for (int c = 200; c < 300; ++c) codes.insert(c);
    return addedStatusCodes(kClassName, std::move(codes));
}

std::optional<std::set<std::string>> TamorHTTPRequestOperation::acceptableContentTypes() {
    return addedContentTypes(kClassName, std::nullopt);
}

void TamorHTTPRequestOperation::addAcceptableStatusCodes(const std::set<int>& codes) { recordStatusCodes(kClassName, codes); }

void TamorHTTPRequestOperation::addAcceptableContentTypes(const std::set<std::string>& types) {
    recordContentTypes(kClassName, types);
}

bool TamorHTTPRequestOperation::acceptHeaderNamesOneOf(const net::Request& request,
                                                       const std::optional<std::set<std::string>>& types) {
    auto accept = request.valueForHTTPHeaderField("Accept");
    if (!accept || !types) return false;
    std::string_view rest = *accept;
    while (!rest.empty()) {
        auto comma = rest.find(',');
        std::string_view item = rest.substr(0, comma);
        rest = comma == std::string_view::npos ? std::string_view{} : rest.substr(comma + 1);
        item = item.substr(0, item.find(';'));
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.front()))) item.remove_prefix(1);
        while (!item.empty() && std::isspace(static_cast<unsigned char>(item.back()))) item.remove_suffix(1);
        if (!item.empty() && types->count(std::string(item))) return true;
    }
    return false;
}

bool TamorHTTPRequestOperation::canProcessRequest(const net::Request&) { return true; }

net::NetworkThread& TamorHTTPRequestOperation::networkRequestThread() { return net::NetworkThread::shared(); }

// ---- plain properties

std::shared_ptr<net::OutputStream> TamorHTTPRequestOperation::outputStream() const {
    std::lock_guard lock(lock_);
    return outputStream_;
}

void TamorHTTPRequestOperation::setOutputStream(std::shared_ptr<net::OutputStream> stream) {
    std::lock_guard lock(lock_);
    if (stream == outputStream_) return;
    willChangeValueForKey("outputStream");
    if (outputStream_) outputStream_->close();
    outputStream_ = std::move(stream);
    didChangeValueForKey("outputStream");
}

std::shared_ptr<net::InputStream> TamorHTTPRequestOperation::inputStream() const {
    std::lock_guard lock(lock_);
    return request_.httpBodyStream();
}

void TamorHTTPRequestOperation::setInputStream(std::shared_ptr<net::InputStream> stream) {
    std::lock_guard lock(lock_);
    willChangeValueForKey("inputStream");
    net::Request copy = request_;
    copy.setHTTPBodyStream(std::move(stream));
    request_ = std::move(copy);
    didChangeValueForKey("inputStream");
}

std::int16_t TamorHTTPRequestOperation::state() const {
    std::lock_guard lock(lock_);
    return state_;
}

bool TamorHTTPRequestOperation::postActivityNotifications() const {
    std::lock_guard lock(lock_);
    return postActivityNotifications_;
}

void TamorHTTPRequestOperation::setPostActivityNotifications(bool on) {
    std::lock_guard lock(lock_);
    postActivityNotifications_ = on;
}

net::Request TamorHTTPRequestOperation::request() const {
    std::lock_guard lock(lock_);
    return request_;
}

std::optional<net::Response> TamorHTTPRequestOperation::response() const {
    std::lock_guard lock(lock_);
    return response_;
}

std::shared_ptr<const std::string> TamorHTTPRequestOperation::responseData() const {
    std::lock_guard lock(lock_);
    return responseData_;
}

std::int64_t TamorHTTPRequestOperation::totalBytesRead() const {
    std::lock_guard lock(lock_);
    return totalBytesRead_;
}

std::optional<std::string> TamorHTTPRequestOperation::responseString() {
    std::lock_guard lock(lock_);
    if (!responseString_ && response_ && responseData_) {
        const std::string& charset = response_->textEncodingName;
        if (charset.empty() || charset == "utf-8" || charset == "utf8") {
            responseString_ = *responseData_;
        } else {
            UErrorCode status = U_ZERO_ERROR;
            const auto length = static_cast<int32_t>(responseData_->size());
            int32_t needed = ucnv_convert("UTF-8", charset.c_str(), nullptr, 0, responseData_->data(), length, &status);
            if (status == U_BUFFER_OVERFLOW_ERROR || U_SUCCESS(status)) {
                std::string out(static_cast<std::size_t>(needed), '\0');
                status = U_ZERO_ERROR;
                ucnv_convert("UTF-8", charset.c_str(), out.data(), needed, responseData_->data(), length, &status);
                if (U_SUCCESS(status)) responseString_ = std::move(out);
            }
        }
    }
    return responseString_;
}

// ---- judging the answer

bool TamorHTTPRequestOperation::hasAcceptableStatusCode() const {
    std::lock_guard lock(lock_);
    if (!response_) return false;
    int status = response_->isHTTP ? response_->statusCode : 200;
    auto codes = classAcceptableStatusCodes();
    return codes.empty() || codes.count(status);
}

bool TamorHTTPRequestOperation::hasAcceptableContentType() const {
    std::lock_guard lock(lock_);
    if (!response_) return false;
    std::string type = response_->mimeType.empty() ? "application/octet-stream" : response_->mimeType;
    auto types = classAcceptableContentTypes();
    return !types || types->empty() || types->count(type);
}

std::optional<net::Error> TamorHTTPRequestOperation::error() {
    std::lock_guard lock(lock_);
    if (response_ && !HTTPError_) {
        bool statusOk = hasAcceptableStatusCode();
        bool typeOk = hasAcceptableContentType();
        bool bodyEmpty = !responseData_ || responseData_->empty();
        if (!statusOk || (!typeOk && !bodyEmpty)) {
            std::string failingURL = core::redactUrl(request_.url());
            nlohmann::json info = nlohmann::json::object();
            info[net::kLocalizedRecoverySuggestionErrorKey] = responseString().value_or("");
            info[net::kFailingURLErrorKey] = failingURL;
            info[TamorNetworkingOperationFailingURLRequestErrorKey] = {{"method", request_.httpMethod()},
                                                                       {"url", failingURL}};
            info[TamorNetworkingOperationFailingURLResponseErrorKey] = {
                {"url", core::redactUrl(response_->url)},
                {"statusCode", response_->statusCode},
                {"MIMEType", response_->mimeType}};
            if (!statusOk) {
                int status = response_->isHTTP ? response_->statusCode : 200;
                std::string text = fill(localizedFormat("Expected status code in (%@), got %d"),
                                        {describeCodes(classAcceptableStatusCodes()), std::to_string(status)});
                HTTPError_ = net::Error(TamorNetworkingErrorDomain, net::urlerr::BadServerResponse, text, info);
            } else {
                std::string text =
                    fill(localizedFormat("Expected content type %@, got %@"),
                         {describeTypes(classAcceptableContentTypes().value_or(std::set<std::string>{})), response_->mimeType});
                HTTPError_ = net::Error(TamorNetworkingErrorDomain, net::urlerr::CannotDecodeContentData, text, info);
            }
        }
    }
    return HTTPError_ ? HTTPError_ : error_;
}

// ---- state

bool TamorHTTPRequestOperation::isReady() const {
    std::lock_guard lock(lock_);
    return state_ == Ready && Operation::isReady();
}

bool TamorHTTPRequestOperation::isExecuting() const {
    std::lock_guard lock(lock_);
    return state_ == Executing;
}

bool TamorHTTPRequestOperation::isFinished() const {
    std::lock_guard lock(lock_);
    return state_ == Finished;
}

bool TamorHTTPRequestOperation::isPaused() const {
    std::lock_guard lock(lock_);
    return state_ == Paused;
}

void TamorHTTPRequestOperation::setState(std::int16_t state) {
    std::lock_guard lock(lock_);
    if (!transitionAllowed(state_, state, isCancelled())) return;
    std::string oldKey = keyForState(state_), newKey = keyForState(state);
    willChangeValueForKey(newKey);
    willChangeValueForKey(oldKey);
    state_ = state;
    didChangeValueForKey(oldKey);
    didChangeValueForKey(newKey);
    if (!postActivityNotifications_) return;
    if (state == Executing)
        core::NotificationCenter::defaultCenter().post(TamorNetworkingOperationDidStartNotification, shared_from_this());
    else if (state == Finished)
        core::NotificationCenter::defaultCenter().post(TamorNetworkingOperationDidFinishNotification, shared_from_this());
}

void TamorHTTPRequestOperation::start() {
    std::lock_guard lock(lock_);
    if (!isReady()) return;
    setState(Executing);
    networkRequestThread().perform([self = selfAs<TamorHTTPRequestOperation>()] { self->operationDidStart(); });
}

void TamorHTTPRequestOperation::operationDidStart() {
    std::lock_guard lock(lock_);
    if (isCancelled()) {
        setState(Finished);
        return;
    }
    if (state_ != Executing || connection_) return;  // paused before the thread got here
    connection_ = net::Connection::create(request_, selfAs<TamorHTTPRequestOperation>());
    connection_->start();
}

void TamorHTTPRequestOperation::cancel() {
    blocksSuppressed_ = true;
    std::lock_guard lock(lock_);
    if (isFinished() || isCancelled()) return;
    Operation::cancel();
    networkRequestThread().perform([self = selfAs<TamorHTTPRequestOperation>()] { self->cancelConnection(); });
}

void TamorHTTPRequestOperation::cancelConnection() {
    std::lock_guard lock(lock_);
    if (!connection_) return;
    connection_->cancel();
    nlohmann::json info = nlohmann::json::object();
    if (!request_.url().empty()) info[net::kFailingURLErrorKey] = core::redactUrl(request_.url());
    finishWithError(net::Error(net::kURLErrorDomain, net::urlerr::Cancelled, "cancelled", std::move(info)));
}

bool TamorHTTPRequestOperation::blocksSuppressed() const { return blocksSuppressed_ || isCancelled(); }

void TamorHTTPRequestOperation::pause() {
    std::lock_guard lock(lock_);
    std::uint64_t written = 0;
    if (outputStream_) {
        if (auto offset = outputStream_->fileCurrentOffset()) written = *offset;
        else if (auto data = outputStream_->dataWrittenToMemory()) written = data->size();
    }
    net::Request copy = request_;
    copy.setValueForHTTPHeaderField("bytes=" + std::to_string(written) + "-", "Range");
    if (response_) {
        if (auto etag = response_->headers.get("ETag")) copy.setValueForHTTPHeaderField(*etag, "If-Range");
    }
    request_ = std::move(copy);
    if (isPaused() || isFinished()) return;
    if (isExecuting()) {
        // Events of the old connection that are still on their way are dropped: they no
        // longer come from the current connection.
        if (auto old = std::move(connection_)) networkRequestThread().perform([old] { old->cancel(); });
        if (postActivityNotifications_)
            core::NotificationCenter::defaultCenter().post(TamorNetworkingOperationDidFinishNotification, shared_from_this());
    }
    setState(Paused);
}

void TamorHTTPRequestOperation::resume() {
    std::lock_guard lock(lock_);
    if (!isPaused()) return;
    setState(Ready);
    start();
}

// ---- completion

void TamorHTTPRequestOperation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(lock_);
    if (!block) return Operation::setCompletionBlock(nullptr);
    std::weak_ptr<TamorHTTPRequestOperation> weak = selfAs<TamorHTTPRequestOperation>();
    // Cleared after one run, which releases whatever the block holds.
    Operation::setCompletionBlock([weak, block = std::move(block)] {
        block();
        if (auto self = weak.lock()) self->Operation::setCompletionBlock(nullptr);
    });
}

void TamorHTTPRequestOperation::setCompletionBlockWithSuccessFailure(SuccessBlock success, FailureBlock failure) {
    std::weak_ptr<TamorHTTPRequestOperation> weak = selfAs<TamorHTTPRequestOperation>();
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure)] {
        auto self = weak.lock();
        if (!self || self->isCancelled()) return;
        if (auto err = self->error()) {
            if (failure) self->dispatchToMain([self, failure, e = *err] { failure(self, e); });
        } else if (success) {
            auto data = self->responseData();
            self->dispatchToMain([self, success, data] { success(self, data ? *data : std::string()); });
        }
    });
}

void TamorHTTPRequestOperation::dispatchToMain(std::function<void()> fn) {
    core::DispatchQueue::main().async([self = selfAs<TamorHTTPRequestOperation>(), fn = std::move(fn)] {
        if (self->blocksSuppressed()) return;
        fn();
    });
}

void TamorHTTPRequestOperation::setUploadProgressBlock(UploadProgressBlock block) {
    std::lock_guard lock(lock_);
    uploadProgress_ = std::move(block);
}

void TamorHTTPRequestOperation::setDownloadProgressBlock(DownloadProgressBlock block) {
    std::lock_guard lock(lock_);
    downloadProgress_ = std::move(block);
}

void TamorHTTPRequestOperation::setShouldExecuteAsBackgroundTaskWithExpirationHandler(std::function<void()> handler) {
    std::lock_guard lock(lock_);
    backgroundExpirationHandler_ = std::move(handler);
}

// ---- connection events (network thread)

void TamorHTTPRequestOperation::connectionDidSendBodyData(net::Connection& c, std::int64_t written,
                                                          std::int64_t total, std::int64_t expected) {
    std::lock_guard lock(lock_);
    if (&c != connection_.get() || !uploadProgress_) return;
    auto block = uploadProgress_;
    core::DispatchQueue::main().async([block, written, total, expected] { block(static_cast<long>(written), total, expected); });
}

void TamorHTTPRequestOperation::setMaximumResponseLength(std::int64_t bytes) {
    std::lock_guard lock(lock_);
    maximumResponseLength_ = bytes;
}

bool TamorHTTPRequestOperation::refuseLength(std::int64_t length) {
    if (maximumResponseLength_ < 0 || length <= maximumResponseLength_) return false;
    nlohmann::json info = nlohmann::json::object();
    info[net::kFailingURLErrorKey] = core::redactUrl(request_.url());
    connection_->cancel();
    finishWithError(net::Error(net::kURLErrorDomain, net::urlerr::DataLengthExceedsMaximum,
                               "The answer is longer than the most this request takes (" +
                                   std::to_string(maximumResponseLength_) + " bytes).",
                               std::move(info)));
    return true;
}

void TamorHTTPRequestOperation::connectionDidReceiveResponse(net::Connection& c, const net::Response& response) {
    std::lock_guard lock(lock_);
    if (&c != connection_.get()) return;
    response_ = response;
    if (refuseLength(response.expectedContentLength)) return;
    if (!(response.isHTTP && response.statusCode == 206)) {
        if (outputStream_->fileCurrentOffset()) {
            outputStream_->setFileCurrentOffset(0);
        } else if (auto data = outputStream_->dataWrittenToMemory(); data && !data->empty()) {
            outputStream_->close();
            outputStream_ = std::make_shared<net::MemoryOutputStream>();
        }
    }
    if (auto* memory = dynamic_cast<net::MemoryOutputStream*>(outputStream_.get())) {
        // One allocation for a body of announced length (bounded, as the length is the peer's word).
        constexpr std::int64_t kMaxReserve = 512ll << 20;
        if (response.expectedContentLength > 0 && response.expectedContentLength <= kMaxReserve)
            memory->reserve(memory->dataWrittenToMemory()->size() + static_cast<std::size_t>(response.expectedContentLength));
    }
    outputStream_->open();
}

void TamorHTTPRequestOperation::connectionDidReceiveData(net::Connection& c, const std::uint8_t* data, std::size_t length) {
    std::lock_guard lock(lock_);
    if (&c != connection_.get()) return;
    totalBytesRead_ += static_cast<std::int64_t>(length);
    if (refuseLength(totalBytesRead_)) return;
    if (auto failure = net::writeAll(*outputStream_, data, length)) {
        // A sink that cannot take the bytes ends the exchange: a body with a hole is no body.
        connection_->cancel();
        finishWithError(*failure);
        return;
    }
    if (downloadProgress_) {
        auto block = downloadProgress_;
        std::int64_t total = totalBytesRead_;
        std::int64_t expected = response_ ? response_->expectedContentLength : -1;
        core::DispatchQueue::main().async([block, length, total, expected] { block(static_cast<long>(length), total, expected); });
    }
}

void TamorHTTPRequestOperation::connectionDidFinishLoading(net::Connection& c) {
    std::lock_guard lock(lock_);
    if (&c != connection_.get()) return;
    if (auto* memory = dynamic_cast<net::MemoryOutputStream*>(outputStream_.get()))
        responseData_ = std::make_shared<const std::string>(memory->takeData());
    outputStream_->close();
    setState(Finished);
    connection_.reset();
}

void TamorHTTPRequestOperation::connectionDidFailWithError(net::Connection& c, const net::Error& error) {
    std::lock_guard lock(lock_);
    if (&c != connection_.get()) return;
    finishWithError(error);
}

void TamorHTTPRequestOperation::finishWithError(const net::Error& error) {
    error_ = error;
    outputStream_->close();
    setState(Finished);
    connection_.reset();
}
