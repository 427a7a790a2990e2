#pragma once
#include <atomic>
// One URL transfer, run on the network thread, reporting to its delegate there: the answer's
// head, each chunk of body, upload progress, the end or the failure. Redirects are followed.
// After cancel() the delegate hears nothing more.
//
// The request's time-out is an idle time-out: the connection fails with -1001 when connecting
// takes longer, or when no byte moves either way for that long. A long poll or a large upload
// that keeps moving is never cut off.
//
// TLS peers are always verified; setCAFile() names the certificate authorities to trust in
// place of the system's (the simulator's own certificate in tests).
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "platform/net/Error.h"
#include "platform/net/Request.h"
#include "platform/net/Response.h"

namespace net {

class Connection;

class ConnectionDelegate {
public:
    virtual ~ConnectionDelegate() = default;
    virtual void connectionDidSendBodyData(Connection&, std::int64_t /*bytesWritten*/, std::int64_t /*totalWritten*/,
                                           std::int64_t /*totalExpected*/) {}
    virtual void connectionDidReceiveResponse(Connection&, const Response&) {}
    virtual void connectionDidReceiveData(Connection&, const std::uint8_t* /*data*/, std::size_t /*length*/) {}
    virtual void connectionDidFinishLoading(Connection&) {}
    virtual void connectionDidFailWithError(Connection&, const Error&) {}
};

class Connection : public std::enable_shared_from_this<Connection> {
public:
    // Not started yet. The connection keeps its delegate until it ends or is cancelled.
    static std::shared_ptr<Connection> create(Request request, std::shared_ptr<ConnectionDelegate> delegate);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Both may be called on any thread; the work happens on the network thread.
    void start();
    void cancel();

    const Request& originalRequest() const { return request_; }
    // Before start(): with false, a redirect is not followed but answered to the delegate as
    // it came (status 3xx, its Location header), so the caller can decide where to go.
    void setFollowsRedirects(bool on) { followRedirects_ = on; }

    // Certificate authorities for every later connection; empty means the system's.
    static void setCAFile(std::string path);
    static std::string caFile();

private:
    friend class NetworkThread;
    Connection(Request request, std::shared_ptr<ConnectionDelegate> delegate);
    void startOnThread();
    void cancelOnThread();
    void teardown();
    // Ends the transfer at once, even one cancelled from inside a callback whose end is still
    // to come: the network thread's stop, after which no transfer may keep a curl handle.
    void abandon();
    void transferDone(int curlCode);
    void deliverResponseIfNeeded();
    Error errorFor(int curlCode) const;

    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onWrite(char* data, std::size_t size, std::size_t count, void* self);
    static std::size_t onRead(char* buffer, std::size_t size, std::size_t count, void* self);
    static int onProgress(void* self, std::int64_t dlTotal, std::int64_t dlNow, std::int64_t ulTotal, std::int64_t ulNow);

    Request request_;
    std::shared_ptr<ConnectionDelegate> delegate_;
    std::shared_ptr<Connection> selfWhileRunning_;
    void* easy_ = nullptr;
    void* headerList_ = nullptr;
    bool started_ = false;
    bool cancelled_ = false;
    std::atomic<bool> cancelRequested_{false};
    bool isCancelled() const { return cancelled_ || cancelRequested_.load(); }
    bool inCallback_ = false;
    bool followRedirects_ = true;
    Response pending_;
    bool inHeaderBlock_ = false;
    bool responseDelivered_ = false;
    std::int64_t uploadSent_ = 0;
    std::int64_t uploadExpected_ = -1;
    std::optional<Error> bodyStreamError_;
    char errorBuffer_[256] = {};
};

}  // namespace net
