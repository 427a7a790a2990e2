#pragma once
// The one network thread of the process. It owns a run loop and a libcurl multi handle; every
// connection step (creating, starting, every event, cancelling) happens on it. Sockets and
// curl's time-outs are run-loop sources (fd sources and timers driven by
// curl_multi_socket_action), so the thread sleeps in one poll() and posted work wakes it.
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <thread>

#include "platform/core/RunLoop.h"

typedef void CURL;
typedef void CURLM;

namespace net {

class Connection;

class NetworkThread {
public:
    // Made and started on first use, once even when several threads ask together; it lives
    // until the process ends.
    static NetworkThread& shared();
    ~NetworkThread();
    NetworkThread(const NetworkThread&) = delete;
    NetworkThread& operator=(const NetworkThread&) = delete;

    core::RunLoop& runLoop() { return loop_; }
    // Hands work to the thread without waiting for it. After stop() the work is dropped at
    // once, on the caller's thread, never kept for a thread that will not run it.
    void perform(std::function<void()> task);
    bool isCurrent() const { return loop_.isCurrent(); }
    // Drops every transfer (none of their delegates hears of it), frees every curl handle, and
    // joins the thread; work handed over afterwards is never run. For the end of main.
    // Idempotent.
    void stop();

private:
    friend class Connection;
    NetworkThread();
    void add(Connection* connection, CURL* easy);
    void remove(Connection* connection, CURL* easy);
    void socketAction(int fd, int mask);
    void readDone();
    static int onSocket(CURL* easy, int fd, int what, void* self, void* socketData);
    static int onTimer(CURLM* multi, long timeoutMs, void* self);

    core::RunLoop loop_;
    CURLM* multi_ = nullptr;
    std::map<int, core::RunLoop::SourceId> sockets_;
    core::RunLoop::TimerId timer_ = 0;
    std::set<Connection*> active_;
    std::thread thread_;
    std::once_flag stopped_;
    std::mutex performMutex_;
    bool stopping_ = false;  // under performMutex_: perform() drops what it is given
};

}  // namespace net
