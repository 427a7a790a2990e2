#include "SDK/transport/TamorJSONRequestOperation.h"

#include <cstring>

#include "platform/net/Url.h"

namespace {
const char* kClassName = "TamorJSONRequestOperation";
}  // namespace

std::string TamorStripControlCharacters(std::string_view text) {
    // In UTF-8 the units below 0x20 are single bytes that never occur inside a longer sequence.
    auto isControl = [](char c) { return static_cast<unsigned char>(c) < 0x20; };
    std::size_t first = 0;
    while (first < text.size() && !isControl(text[first])) ++first;
    std::string out(text.substr(0, first));
    if (first == text.size()) return out;
    out.reserve(text.size());
    for (std::size_t i = first; i < text.size(); ++i)
        if (!isControl(text[i])) out += text[i];
    return out;
}

std::optional<core::Json> TamorJSONObjectFromBody(const std::string& body) {
    if (body.empty()) return std::nullopt;
    std::string_view text(body.data(), strnlen(body.data(), body.size()));
    // One broken character (half an emoji, a stray byte) is mended where it stands; the rest
    // of the answer stays usable.
    return core::jsonParse(TamorStripControlCharacters(core::jsonRepairText(text)));
}

TamorJSONRequestOperation::Ptr TamorJSONRequestOperation::initWithRequest(net::Request request) {
    return Ptr(new TamorJSONRequestOperation(std::move(request)));
}

core::DispatchQueue& TamorJSONRequestOperation::processingQueue() {
    static core::DispatchQueue* queue = new core::DispatchQueue("com.tamor.networking.json-request.processing");
    return *queue;
}

std::set<int> TamorJSONRequestOperation::acceptableStatusCodes() {
    return addedStatusCodes(kClassName, TamorHTTPRequestOperation::acceptableStatusCodes());
}

std::optional<std::set<std::string>> TamorJSONRequestOperation::acceptableContentTypes() {
    return addedContentTypes(kClassName, std::set<std::string>{"application/json", "text/json", "text/javascript",
                                                               "text/html", "application/octet-stream"});
}

void TamorJSONRequestOperation::addAcceptableStatusCodes(const std::set<int>& codes) { recordStatusCodes(kClassName, codes); }

void TamorJSONRequestOperation::addAcceptableContentTypes(const std::set<std::string>& types) {
    recordContentTypes(kClassName, types);
}

bool TamorJSONRequestOperation::canProcessRequest(const net::Request& request) {
    if (net::url::pathExtension(request.url()) == "json") return true;
    return acceptHeaderNamesOneOf(request, acceptableContentTypes());
}

TamorJSONRequestOperation::JSON TamorJSONRequestOperation::responseJSON() {
    std::lock_guard lock(lock_);
    if (!responseJSON_) {
        auto data = responseData();
        if (data && !data->empty() && isFinished() && !JSONError_) {
            responseJSON_ = TamorJSONObjectFromBody(*data);
            JSONError_.reset();
        }
    }
    return responseJSON_;
}

std::optional<net::Error> TamorJSONRequestOperation::JSONError() const {
    std::lock_guard lock(lock_);
    return JSONError_;
}

std::optional<net::Error> TamorJSONRequestOperation::error() {
    if (auto e = JSONError()) return e;
    return TamorHTTPRequestOperation::error();
}

void TamorJSONRequestOperation::setCompletionBlockWithSuccessFailurePrepare(OperationSuccessBlock success,
                                                                            OperationFailureBlock failure,
                                                                            PrepareBlock prepare) {
    std::weak_ptr<TamorJSONRequestOperation> weak = selfAs<TamorJSONRequestOperation>();
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure), prepare = std::move(prepare)] {
        auto self = weak.lock();
        if (!self || self->isCancelled()) return;
        if (auto err = self->error()) {
            if (failure) self->dispatchToMain([self, failure, e = *err] { failure(self, e); });
            return;
        }
        processingQueue().async([self, success, failure, prepare] {
            JSON json = self->responseJSON();
            if (!self->JSONError() && prepare) prepare(json);
            if (self->JSONError()) {
                if (failure) self->dispatchToMain([self, failure, e = *self->error()] { failure(self, e); });
            } else if (success) {
                self->dispatchToMain([self, success, json] { success(self, json); });
            }
        });
    });
}

TamorJSONRequestOperation::Ptr TamorJSONRequestOperation::JSONRequestOperationWithRequestPrepareSuccessFailure(
    net::Request request, PrepareBlock prepare, SuccessBlock success, FailureBlock failure) {
    auto operation = initWithRequest(std::move(request));
    operation->setCompletionBlockWithSuccessFailurePrepare(
        [success](const Ptr& op, const JSON& json) {
            if (success) success(op->request(), op->response(), json);
        },
        [failure](const Ptr& op, const net::Error& error) {
            // A failed answer's JSON is parsed here, on the main thread.
            if (failure) failure(op->request(), op->response(), error, op->responseJSON());
        },
        std::move(prepare));
    return operation;
}
