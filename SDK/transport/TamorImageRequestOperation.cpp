#include "SDK/transport/TamorImageRequestOperation.h"

#include "platform/net/Url.h"

namespace {
const char* kClassName = "TamorImageRequestOperation";
}

TamorImageRequestOperation::Ptr TamorImageRequestOperation::initWithRequest(net::Request request) {
    return Ptr(new TamorImageRequestOperation(std::move(request)));
}

core::DispatchQueue& TamorImageRequestOperation::processingQueue() {
    static core::DispatchQueue* queue = new core::DispatchQueue("com.tamor.networking.image-request.processing");
    return *queue;
}

std::set<int> TamorImageRequestOperation::acceptableStatusCodes() {
    return addedStatusCodes(kClassName, TamorHTTPRequestOperation::acceptableStatusCodes());
}

std::optional<std::set<std::string>> TamorImageRequestOperation::acceptableContentTypes() {
    return addedContentTypes(kClassName, std::set<std::string>{"image/tiff", "image/jpeg", "image/gif", "image/png",
                                                               "image/ico", "image/x-icon", "image/bmp", "image/x-bmp",
                                                               "image/x-xbitmap", "image/x-win-bitmap"});
}

std::optional<std::set<std::string>> TamorImageRequestOperation::classAcceptableContentTypes() const {
    if (net::url::isFileURL(request().url())) return std::nullopt;
    return acceptableContentTypes();
}

void TamorImageRequestOperation::addAcceptableStatusCodes(const std::set<int>& codes) { recordStatusCodes(kClassName, codes); }

void TamorImageRequestOperation::addAcceptableContentTypes(const std::set<std::string>& types) {
    recordContentTypes(kClassName, types);
}

bool TamorImageRequestOperation::canProcessRequest(const net::Request& request) {
    static const std::set<std::string> extensions{"tif", "tiff", "jpg", "jpeg", "gif", "png", "ico", "bmp", "cur"};
    if (extensions.count(net::url::pathExtension(request.url()))) return true;
    return acceptHeaderNamesOneOf(request, acceptableContentTypes());
}

TamorImagePtr TamorImageRequestOperation::responseImage() {
    std::lock_guard lock(lock_);
    if (!responseImage_) {
        auto data = responseData();
        if (data && !data->empty() && isFinished()) {
            auto image = fitWidth_ > 0 || fitHeight_ > 0 ? TamorImage::imageWithDataFitting(*data, fitWidth_, fitHeight_)
                                                         : TamorImage::imageWithData(*data);
            if (image) {
                image->scale = 1.0;
                responseImage_ = std::move(image);
            }
        }
    }
    return responseImage_;
}

void TamorImageRequestOperation::setCompletionBlockWithSuccessFailure(OperationSuccessBlock success,
                                                                      OperationFailureBlock failure) {
    std::weak_ptr<TamorImageRequestOperation> weak = selfAs<TamorImageRequestOperation>();
    setCompletionBlock([weak, success = std::move(success), failure = std::move(failure)] {
        auto self = weak.lock();
        if (!self || self->isCancelled()) return;
        processingQueue().async([self, success, failure] {
            if (auto err = self->error()) {
                if (failure) self->dispatchToMain([self, failure, e = *err] { failure(self, e); });
            } else if (success) {
                TamorImagePtr image = self->responseImage();
                self->dispatchToMain([self, success, image] { success(self, image); });
            }
        });
    });
}

TamorImageRequestOperation::Ptr TamorImageRequestOperation::imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(
    net::Request request, ProcessingBlock processing, SuccessBlock success, FailureBlock failure) {
    auto operation = initWithRequest(std::move(request));
    operation->setCompletionBlockWithSuccessFailure(
        [processing, success](const Ptr& op, const TamorImagePtr& image) {
            if (!processing) {
                if (success) success(op->request(), op->response(), image);
                return;
            }
            processingQueue().async([op, processing, success, image] {
                auto data = op->responseData();
                TamorImagePtr processed = processing(image, data ? *data : std::string());
                op->dispatchToMain([op, success, processed] {
                    if (success) success(op->request(), op->response(), processed);
                });
            });
        },
        [failure](const Ptr& op, const net::Error& error) {
            if (failure) failure(op->request(), op->response(), error);
        });
    return operation;
}
