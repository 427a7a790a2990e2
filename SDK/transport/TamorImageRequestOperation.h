#pragma once
// An HTTP operation whose answer is an image, decoded on its own serial processing queue; the
// caller may process the image there too (a filter) before it reaches the main queue.
#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "SDK/transport/TamorImage.h"
#include "platform/core/DispatchQueue.h"

class TamorImageRequestOperation : public TamorHTTPRequestOperation {
public:
    using Ptr = std::shared_ptr<TamorImageRequestOperation>;
    using ProcessingBlock = std::function<TamorImagePtr(const TamorImagePtr& image, const std::string& body)>;
    using SuccessBlock = std::function<void(const net::Request& request, const std::optional<net::Response>& response,
                                            const TamorImagePtr& image)>;
    using FailureBlock = std::function<void(const net::Request& request, const std::optional<net::Response>& response,
                                            const net::Error& error)>;
    using OperationSuccessBlock = std::function<void(const Ptr& operation, const TamorImagePtr& image)>;
    using OperationFailureBlock = std::function<void(const Ptr& operation, const net::Error& error)>;

    static Ptr initWithRequest(net::Request request);
    static Ptr imageRequestOperationWithRequestImageProcessingBlockSuccessFailure(net::Request request,
                                                                                 ProcessingBlock processing,
                                                                                 SuccessBlock success,
                                                                                 FailureBlock failure);
    void setCompletionBlockWithSuccessFailure(OperationSuccessBlock success, OperationFailureBlock failure);

    // Decoded at scale 1.0 on first request; null while there is no body or it does not decode.
    TamorImagePtr responseImage();
    // Whoever needs no more than minWidth x minHeight pixels of the image says so before the
    // operation starts; a JPEG is then decoded at the nearest reduced scale that covers them.
    void setDecodeFitting(int minWidth, int minHeight) {
        fitWidth_ = minWidth;
        fitHeight_ = minHeight;
    }

    static std::set<int> acceptableStatusCodes();
    static std::optional<std::set<std::string>> acceptableContentTypes();
    static void addAcceptableStatusCodes(const std::set<int>& codes);
    static void addAcceptableContentTypes(const std::set<std::string>& types);
    static bool canProcessRequest(const net::Request& request);

    // "com.tamor.networking.image-request.processing", made once for the process.
    static core::DispatchQueue& processingQueue();

protected:
    // A picture longer than any the decoder takes is not read to its end.
    explicit TamorImageRequestOperation(net::Request request) : TamorHTTPRequestOperation(std::move(request)) {
        setMaximumResponseLength(static_cast<std::int64_t>(TamorImage::kMaxBytes));
    }
    std::set<int> classAcceptableStatusCodes() const override { return acceptableStatusCodes(); }
    // A local file's type is only guessed from its name, which cache files lack: for a file
    // URL the bytes decide, as they decode or not.
    std::optional<std::set<std::string>> classAcceptableContentTypes() const override;

private:
    TamorImagePtr responseImage_;
    int fitWidth_ = 0, fitHeight_ = 0;
};
