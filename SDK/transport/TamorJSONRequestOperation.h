#pragma once
// An HTTP operation whose answer is JSON, parsed off the main thread on one serial processing
// queue. A body that does not parse reaches the success block as no JSON, not as a failure.
#include <optional>

#include "SDK/transport/TamorHTTPRequestOperation.h"
#include "platform/core/DispatchQueue.h"
#include "platform/core/Json.h"

// Removes every control character below 0x20 (tab, line feed, carriage return and the rest).
std::string TamorStripControlCharacters(std::string_view text);
// The body up to its first zero byte, as UTF-8 (invalid sequences and unpaired surrogate
// escapes become U+FFFD), stripped of control characters and parsed; nothing when the body is
// empty, does not parse, or nests deeper than core::kJsonMaxDepth.
std::optional<core::Json> TamorJSONObjectFromBody(const std::string& body);

class TamorJSONRequestOperation : public TamorHTTPRequestOperation {
public:
    using Ptr = std::shared_ptr<TamorJSONRequestOperation>;
    using JSON = std::optional<core::Json>;
    using PrepareBlock = std::function<void(const JSON& json)>;
    using SuccessBlock =
        std::function<void(const net::Request& request, const std::optional<net::Response>& response, const JSON& json)>;
    using FailureBlock = std::function<void(const net::Request& request, const std::optional<net::Response>& response,
                                            const net::Error& error, const JSON& json)>;
    using OperationSuccessBlock = std::function<void(const Ptr& operation, const JSON& json)>;
    using OperationFailureBlock = std::function<void(const Ptr& operation, const net::Error& error)>;

    static Ptr initWithRequest(net::Request request);
    static Ptr JSONRequestOperationWithRequestPrepareSuccessFailure(net::Request request, PrepareBlock prepare,
                                                                   SuccessBlock success, FailureBlock failure);
    void setCompletionBlockWithSuccessFailurePrepare(OperationSuccessBlock success, OperationFailureBlock failure,
                                                     PrepareBlock prepare);

    JSON responseJSON();
    std::optional<net::Error> JSONError() const;
    std::optional<net::Error> error() override;

    static std::set<int> acceptableStatusCodes();
    static std::optional<std::set<std::string>> acceptableContentTypes();
    static void addAcceptableStatusCodes(const std::set<int>& codes);
    static void addAcceptableContentTypes(const std::set<std::string>& types);
    static bool canProcessRequest(const net::Request& request);

    // "com.tamor.networking.json-request.processing", made once for the process.
    static core::DispatchQueue& processingQueue();

protected:
    explicit TamorJSONRequestOperation(net::Request request) : TamorHTTPRequestOperation(std::move(request)) {}
    std::set<int> classAcceptableStatusCodes() const override { return acceptableStatusCodes(); }
    std::optional<std::set<std::string>> classAcceptableContentTypes() const override { return acceptableContentTypes(); }

private:
    JSON responseJSON_;
    std::optional<net::Error> JSONError_;
};
