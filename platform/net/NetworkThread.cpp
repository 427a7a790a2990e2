#include "platform/net/NetworkThread.h"

#include <curl/curl.h>
#include <poll.h>

#include <future>
#include <mutex>

#include "platform/net/Connection.h"

namespace net {

NetworkThread& NetworkThread::shared() {
    // A static with a destructor: at exit the thread drops its transfers and is joined before
    // the objects it could touch go away.
    static NetworkThread thread;
    return thread;
}

NetworkThread::NetworkThread() {
    static std::once_flag curlInit;
    std::call_once(curlInit, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
    multi_ = curl_multi_init();
    curl_multi_setopt(multi_, CURLMOPT_SOCKETFUNCTION, &NetworkThread::onSocket);
    curl_multi_setopt(multi_, CURLMOPT_SOCKETDATA, this);
    curl_multi_setopt(multi_, CURLMOPT_TIMERFUNCTION, &NetworkThread::onTimer);
    curl_multi_setopt(multi_, CURLMOPT_TIMERDATA, this);
    std::promise<void> bound;
    thread_ = std::thread([this, &bound] {
        loop_.post([&bound] { bound.set_value(); });
        loop_.run();
    });
    bound.get_future().wait();  // the loop is bound to its thread before anyone posts to it
}

NetworkThread::~NetworkThread() {
    stop();
    curl_multi_cleanup(multi_);
}

void NetworkThread::perform(std::function<void()> task) {
    std::unique_lock lock(performMutex_);
    if (!stopping_) {
        loop_.post(std::move(task));
        return;
    }
    lock.unlock();
    // Destroyed here, outside the lock: what it holds may hand over more work as it goes.
    task = nullptr;
}

void NetworkThread::stop() {
    std::call_once(stopped_, [this] {
        {
            // Everything handed over before this runs first; nothing after it is kept.
            std::lock_guard lock(performMutex_);
            stopping_ = true;
            loop_.post([this] {
                while (!active_.empty()) (*active_.begin())->abandon();
                loop_.stop();
            });
        }
        thread_.join();
    });
}

void NetworkThread::add(Connection* connection, CURL* easy) {
    active_.insert(connection);
    curl_multi_add_handle(multi_, easy);
}

void NetworkThread::remove(Connection* connection, CURL* easy) {
    active_.erase(connection);
    curl_multi_remove_handle(multi_, easy);
}

int NetworkThread::onSocket(CURL*, int fd, int what, void* self, void*) {
    auto* t = static_cast<NetworkThread*>(self);
    auto it = t->sockets_.find(fd);
    if (what == CURL_POLL_REMOVE) {
        if (it != t->sockets_.end()) {
            t->loop_.removeFdSource(it->second);
            t->sockets_.erase(it);
        }
        return 0;
    }
    short events = static_cast<short>(((what & CURL_POLL_IN) ? POLLIN : 0) | ((what & CURL_POLL_OUT) ? POLLOUT : 0));
    if (it != t->sockets_.end()) {
        t->loop_.setFdEvents(it->second, events);
    } else {
        t->sockets_[fd] = t->loop_.addFdSource(fd, events, [t, fd](short revents) {
            int mask = ((revents & POLLIN) ? CURL_CSELECT_IN : 0) | ((revents & POLLOUT) ? CURL_CSELECT_OUT : 0) |
                       ((revents & (POLLERR | POLLHUP | POLLNVAL)) ? CURL_CSELECT_ERR : 0);
            t->socketAction(fd, mask);
        });
    }
    return 0;
}

int NetworkThread::onTimer(CURLM*, long timeoutMs, void* self) {
    auto* t = static_cast<NetworkThread*>(self);
    if (t->timer_) t->loop_.cancelTimer(t->timer_);
    t->timer_ = 0;
    if (timeoutMs >= 0) {
        t->timer_ = t->loop_.addTimer(static_cast<double>(timeoutMs) / 1000.0, 0, [t] {
            t->timer_ = 0;
            t->socketAction(CURL_SOCKET_TIMEOUT, 0);
        });
    }
    return 0;
}

void NetworkThread::socketAction(int fd, int mask) {
    int running = 0;
    curl_multi_socket_action(multi_, fd, mask, &running);
    readDone();
}

void NetworkThread::readDone() {
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(multi_, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        Connection* connection = nullptr;
        curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, reinterpret_cast<char**>(&connection));
        CURLcode result = msg->data.result;
        if (connection && active_.count(connection)) connection->transferDone(static_cast<int>(result));
    }
}

}  // namespace net
