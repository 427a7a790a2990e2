#pragma once
// One HTTP exchange from start to finish: runs one connection on the network thread, collects
// the answer's body, judges its status code and content type, and reports the outcome through
// completion blocks on the main queue. Start it directly or put it on an operation queue;
// start() returns at once.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>

#include "platform/net/Connection.h"
#include "platform/net/NetworkThread.h"
#include "platform/net/Operation.h"

inline constexpr const char* TamorNetworkingErrorDomain = "com.tamor.networking.error";
inline constexpr const char* TamorNetworkingOperationDidStartNotification = "com.tamor.networking.operation.start";
inline constexpr const char* TamorNetworkingOperationDidFinishNotification = "com.tamor.networking.operation.finish";
// User-info keys of a judged error: the request (its method and URL without the query) and the
// response (its URL without the query, status and MIME type).
inline constexpr const char* TamorNetworkingOperationFailingURLRequestErrorKey =
    "TamorNetworkingOperationFailingURLRequestErrorKey";
inline constexpr const char* TamorNetworkingOperationFailingURLResponseErrorKey =
    "TamorNetworkingOperationFailingURLResponseErrorKey";

class TamorHTTPRequestOperation : public net::Operation, public net::ConnectionDelegate {
public:
    enum State : std::int16_t { Paused = -1, Ready = 1, Executing = 2, Finished = 3 };

    using Ptr = std::shared_ptr<TamorHTTPRequestOperation>;
    using SuccessBlock = std::function<void(const Ptr& operation, const std::string& responseData)>;
    using FailureBlock = std::function<void(const Ptr& operation, const net::Error& error)>;
    using UploadProgressBlock =
        std::function<void(long bytesWritten, std::int64_t totalBytesWritten, std::int64_t totalBytesExpected)>;
    using DownloadProgressBlock =
        std::function<void(long bytesRead, std::int64_t totalBytesRead, std::int64_t totalBytesExpected)>;

    static Ptr initWithRequest(net::Request request);
    ~TamorHTTPRequestOperation() override;

    // Where body bytes go: memory at creation; a file stream may be set before start.
    std::shared_ptr<net::OutputStream> outputStream() const;
    void setOutputStream(std::shared_ptr<net::OutputStream> stream);
    // The request's body stream.
    std::shared_ptr<net::InputStream> inputStream() const;
    void setInputStream(std::shared_ptr<net::InputStream> stream);

    std::uint64_t backgroundTaskIdentifier() const { return 0; }
    std::int16_t state() const;
    bool postActivityNotifications() const;
    void setPostActivityNotifications(bool on);

    net::Request request() const;
    std::optional<net::Response> response() const;
    // The whole body once loading finished into memory; null before, and for a file output.
    std::shared_ptr<const std::string> responseData() const;
    // The body decoded from the character set the response names (UTF-8 when none).
    std::optional<std::string> responseString();
    std::int64_t totalBytesRead() const;
    // The most body bytes the answer may have (none by default). A longer answer, announced
    // or as it arrives, ends the exchange with -1103 before the rest is read.
    void setMaximumResponseLength(std::int64_t bytes);

    // The judged error (unacceptable status or content type), else the connection's error.
    virtual std::optional<net::Error> error();
    bool hasAcceptableStatusCode() const;
    bool hasAcceptableContentType() const;

    void start() override;
    void cancel() override;
    void pause();
    void resume();
    bool isReady() const override;
    bool isExecuting() const override;
    bool isFinished() const override;
    bool isPaused() const;
    bool isConcurrent() const override { return true; }

    void setCompletionBlock(std::function<void()> block) override;
    void setCompletionBlockWithSuccessFailure(SuccessBlock success, FailureBlock failure);
    void setUploadProgressBlock(UploadProgressBlock block);
    void setDownloadProgressBlock(DownloadProgressBlock block);
    // Background time is not limited on this platform: the handler is kept and never called.
    void setShouldExecuteAsBackgroundTaskWithExpirationHandler(std::function<void()> handler);

    // Class settings, answered per class: a subclass names its own.
    static std::set<int> acceptableStatusCodes();
    // nullopt: every content type is acceptable.
    static std::optional<std::set<std::string>> acceptableContentTypes();
    static void addAcceptableStatusCodes(const std::set<int>& codes);
    static void addAcceptableContentTypes(const std::set<std::string>& types);
    static bool canProcessRequest(const net::Request& request);
    static net::NetworkThread& networkRequestThread();

protected:
    explicit TamorHTTPRequestOperation(net::Request request);
    // What the concrete class answers for acceptableStatusCodes / acceptableContentTypes.
    virtual std::set<int> classAcceptableStatusCodes() const { return acceptableStatusCodes(); }
    virtual std::optional<std::set<std::string>> classAcceptableContentTypes() const { return acceptableContentTypes(); }

    // Runs fn on the main queue unless the operation has been cancelled by then.
    void dispatchToMain(std::function<void()> fn);
    // True once cancel() was called, even on a finished operation: blocks queued to the main
    // queue before that cancel do not run.
    bool blocksSuppressed() const;
    template <class T>
    std::shared_ptr<T> selfAs() {
        return std::static_pointer_cast<T>(shared_from_this());
    }

    // Per-class additions of acceptable codes and types, keyed by class name.
    static std::set<int> addedStatusCodes(const std::string& cls, std::set<int> base);
    static std::optional<std::set<std::string>> addedContentTypes(const std::string& cls,
                                                                  std::optional<std::set<std::string>> base);
    static void recordStatusCodes(const std::string& cls, const std::set<int>& codes);
    static void recordContentTypes(const std::string& cls, const std::set<std::string>& types);
    // "Accept" header rule of canProcessRequest for a class's types.
    static bool acceptHeaderNamesOneOf(const net::Request& request, const std::optional<std::set<std::string>>& types);

    mutable std::recursive_mutex lock_;

private:
    void setState(std::int16_t state);
    void operationDidStart();
    void cancelConnection();
    void finishWithError(const net::Error& error);
    bool refuseLength(std::int64_t length);

    void connectionDidSendBodyData(net::Connection&, std::int64_t, std::int64_t, std::int64_t) override;
    void connectionDidReceiveResponse(net::Connection&, const net::Response&) override;
    void connectionDidReceiveData(net::Connection&, const std::uint8_t*, std::size_t) override;
    void connectionDidFinishLoading(net::Connection&) override;
    void connectionDidFailWithError(net::Connection&, const net::Error&) override;

    std::shared_ptr<net::OutputStream> outputStream_;
    std::int16_t state_ = 0;
    bool postActivityNotifications_ = true;
    std::optional<std::string> responseString_;
    std::optional<net::Error> error_;
    std::optional<net::Response> response_;
    std::shared_ptr<net::Connection> connection_;
    net::Request request_;
    std::shared_ptr<const std::string> responseData_;
    std::int64_t totalBytesRead_ = 0;
    std::int64_t maximumResponseLength_ = -1;
    UploadProgressBlock uploadProgress_;
    DownloadProgressBlock downloadProgress_;
    std::optional<net::Error> HTTPError_;
    std::function<void()> backgroundExpirationHandler_;
    std::atomic<bool> blocksSuppressed_{false};
};
