#include "platform/core/NetworkWatcher.h"

#include <ifaddrs.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <net/if.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/core/Log.h"
#include "platform/core/Reachability.h"

namespace core {

bool NetworkWatcher::interfacesAvailable(bool countLoopback) {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    bool available = false;
    for (ifaddrs* i = list; i && !available; i = i->ifa_next) {
        const unsigned flags = i->ifa_flags;
        if (!(flags & IFF_UP)) continue;
        if (flags & IFF_LOOPBACK)
            available = countLoopback;
        else
            available = (flags & IFF_RUNNING) != 0;
    }
    freeifaddrs(list);
    return available;
}

std::unique_ptr<NetworkWatcher> NetworkWatcher::start(bool countLoopback, std::string* error) {
    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_NONBLOCK | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) {
        if (error) *error = std::string("netlink socket: ") + std::strerror(errno);
        return nullptr;
    }
    sockaddr_nl address{};
    address.nl_family = AF_NETLINK;
    address.nl_groups = RTMGRP_LINK | RTMGRP_IPV4_IFADDR | RTMGRP_IPV6_IFADDR | RTMGRP_IPV4_ROUTE | RTMGRP_IPV6_ROUTE;
    if (bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0) {
        if (error) *error = std::string("netlink bind: ") + std::strerror(errno);
        close(fd);
        return nullptr;
    }
    return std::make_unique<NetworkWatcher>(fd, [countLoopback] { return interfacesAvailable(countLoopback); });
}

NetworkWatcher::NetworkWatcher(int fd, Probe probe) : fd_(fd), probe_(std::move(probe)) {
    source_ = RunLoop::main().addFdSource(fd_, POLLIN, [this](short) { readMessages(); });
    refresh();
}

NetworkWatcher::~NetworkWatcher() {
    RunLoop::main().removeFdSource(source_);
    if (fd_ >= 0) close(fd_);
}

void NetworkWatcher::refresh() {
    Reachability::setStatus(probe_() ? NetworkStatus::ReachableViaWiFi : NetworkStatus::NotReachable);
}

void NetworkWatcher::readMessages() {
    // What the messages say is not needed: any link, address or route change may change the
    // answer, which is read from the interfaces once the socket has been drained.
    bool changed = false;
    alignas(nlmsghdr) char buffer[8192];
    for (;;) {
        const ssize_t n = recv(fd_, buffer, sizeof buffer, 0);
        if (n < 0) {
            if (errno == EINTR) continue;
            // ENOBUFS: the kernel dropped messages; the interfaces are read all the same.
            if (errno == ENOBUFS) changed = true;
            else if (errno != EAGAIN && errno != EWOULDBLOCK) logWarning(std::string("netlink: ") + std::strerror(errno));
            break;
        }
        if (n == 0) break;
        int left = static_cast<int>(n);
        for (auto* h = reinterpret_cast<nlmsghdr*>(buffer); NLMSG_OK(h, static_cast<unsigned>(left));
             h = NLMSG_NEXT(h, left)) {
            switch (h->nlmsg_type) {
            case RTM_NEWLINK:
            case RTM_DELLINK:
            case RTM_NEWADDR:
            case RTM_DELADDR:
            case RTM_NEWROUTE:
            case RTM_DELROUTE: changed = true; break;
            default: break;
            }
        }
    }
    if (changed) refresh();
}

}  // namespace core
