// The network state as the program follows it: the kernel's link changes reach Reachability,
// and the network coming back reaches the screens as "networkAvailable".
#include <gtest/gtest.h>

#include <linux/if_link.h>
#include <linux/netlink.h>
#include <linux/rtnetlink.h>
#include <linux/veth.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>

#include "app/NetworkStateOnStart.h"
#include "platform/core/NetworkWatcher.h"
#include "platform/core/NotificationCenter.h"
#include "platform/core/Reachability.h"
#include "platform/core/RunLoop.h"

namespace {

// --- A pair of virtual Ethernet links made over rtnetlink, in the namespace of the caller.

struct NetlinkRequest {
    char data[512]{};
    nlmsghdr* header() { return reinterpret_cast<nlmsghdr*>(data); }
    rtattr* begin(unsigned short type) { return add(type, nullptr, 0); }
    void end(rtattr* nest) {
        nest->rta_len = static_cast<unsigned short>(data + header()->nlmsg_len - reinterpret_cast<char*>(nest));
    }
    rtattr* add(unsigned short type, const void* payload, std::size_t size) {
        auto* a = reinterpret_cast<rtattr*>(data + NLMSG_ALIGN(header()->nlmsg_len));
        a->rta_type = type;
        a->rta_len = static_cast<unsigned short>(RTA_LENGTH(size));
        if (size) std::memcpy(RTA_DATA(a), payload, size);
        header()->nlmsg_len = NLMSG_ALIGN(header()->nlmsg_len) + RTA_ALIGN(a->rta_len);
        return a;
    }
    void addBytes(const void* payload, std::size_t size) {
        std::memcpy(data + NLMSG_ALIGN(header()->nlmsg_len), payload, size);
        header()->nlmsg_len = NLMSG_ALIGN(header()->nlmsg_len) + static_cast<unsigned>(NLMSG_ALIGN(size));
    }
};

bool makeVethPair(const char* name, const char* peer) {
    NetlinkRequest r;
    r.header()->nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
    r.header()->nlmsg_type = RTM_NEWLINK;
    r.header()->nlmsg_flags = NLM_F_REQUEST | NLM_F_CREATE | NLM_F_EXCL | NLM_F_ACK;
    r.add(IFLA_IFNAME, name, std::strlen(name) + 1);
    rtattr* info = r.begin(IFLA_LINKINFO);
    r.add(IFLA_INFO_KIND, "veth", 4);
    rtattr* data = r.begin(IFLA_INFO_DATA);
    rtattr* peerInfo = r.begin(VETH_INFO_PEER);
    ifinfomsg peerLink{};
    r.addBytes(&peerLink, sizeof peerLink);
    r.add(IFLA_IFNAME, peer, std::strlen(peer) + 1);
    r.end(peerInfo);
    r.end(data);
    r.end(info);

    const int fd = socket(AF_NETLINK, SOCK_RAW | SOCK_CLOEXEC, NETLINK_ROUTE);
    if (fd < 0) return false;
    bool ok = send(fd, r.data, r.header()->nlmsg_len, 0) == static_cast<ssize_t>(r.header()->nlmsg_len);
    char answer[512];
    if (ok) {
        const ssize_t n = recv(fd, answer, sizeof answer, 0);
        const auto* h = reinterpret_cast<const nlmsghdr*>(answer);
        ok = n >= static_cast<ssize_t>(NLMSG_LENGTH(sizeof(nlmsgerr))) && h->nlmsg_type == NLMSG_ERROR &&
             reinterpret_cast<const nlmsgerr*>(NLMSG_DATA(h))->error == 0;
    }
    close(fd);
    return ok;
}

bool setLinkUp(const char* name, bool up) {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, name, IFNAMSIZ - 1);
    bool ok = ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    if (ok) {
        if (up) request.ifr_flags = static_cast<short>(request.ifr_flags | IFF_UP);
        else request.ifr_flags = static_cast<short>(request.ifr_flags & ~IFF_UP);
        ok = ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    }
    close(fd);
    return ok;
}

// The child's steps; its exit status names the first that failed (0: all passed, 77: no
// namespace could be made here, 78: the kernel makes no virtual Ethernet links here; the
// watcher's own test below then still runs).
enum Step : int {
    kPassed = 0,
    kLinks = 10,
    kStartsUnreachable,
    kComesBack,
    kGoesAgain,
    kComesBackAgain,
    kNoNamespace = 77,
    kNoVirtualLinks = 78,
};

int runInNamespace() {
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0) return kNoNamespace;
    // One end stays up; the other, the machine's "card", is what the test turns on and off:
    // a link has its carrier only while both ends are up.
    if (!makeVethPair("card0", "wire0")) return kNoVirtualLinks;
    if (!setLinkUp("wire0", true)) return kLinks;
    core::RunLoop::bindMainToCurrentThread();
    auto& loop = core::RunLoop::main();
    int posted = 0;
    int owner = 0;
    core::NotificationCenter::defaultCenter().addObserver(&owner, "networkAvailable",
                                                          [&posted](const core::Notification&) { ++posted; });
    // A remote service: loopback is not network enough.
    app::watchNetworkState("https://api.example");
    // A link's state settles a moment after it changes (the kernel reports it again then), so
    // each expectation waits for the watcher to follow.
    auto reachableIs = [&](bool want) {
        return loop.runUntil([&] { return core::Reachability::isReachable() == want; }, 10);
    };
    if (!reachableIs(false)) return kStartsUnreachable;
    if (!setLinkUp("card0", true) || !reachableIs(true) || posted != 1) return kComesBack;
    if (!setLinkUp("card0", false) || !reachableIs(false) || posted != 1) return kGoesAgain;
    if (!setLinkUp("card0", true) || !reachableIs(true) || posted != 2) return kComesBackAgain;
    app::stopWatchingNetworkState();
    return kPassed;
}

}  // namespace

// In a network namespace of its own (a child process, so that the machine's links are left
// alone), a link going down and coming back up is seen, and its return posts
// "networkAvailable" once each time.
TEST(NetworkState, ALinkComingBackInItsOwnNamespacePostsNetworkAvailable) {
    const pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) _exit(runInNamespace());
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << status;
    if (WEXITSTATUS(status) == kNoNamespace) GTEST_SKIP() << "no user and network namespaces here";
    if (WEXITSTATUS(status) == kNoVirtualLinks) GTEST_SKIP() << "no virtual Ethernet links here";
    EXPECT_EQ(WEXITSTATUS(status), kPassed) << "the step that failed (see Step in the test)";
}

// Link, address and route messages make the watcher read the interfaces again, once per batch;
// other netlink messages do not.
TEST(NetworkState, TheWatcherReadsTheInterfacesAfterEachBatchOfChanges) {
    int fds[2];
    ASSERT_EQ(socketpair(AF_UNIX, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0, fds), 0);
    bool up = true;
    int probes = 0;
    core::Reachability::setStatus(core::NetworkStatus::ReachableViaWiFi);
    auto watcher = std::make_unique<core::NetworkWatcher>(fds[0], [&] {
        ++probes;
        return up;
    });
    EXPECT_EQ(probes, 1);  // at once
    auto send = [&](std::initializer_list<unsigned short> types) {
        char buffer[256]{};
        std::size_t at = 0;
        for (auto type : types) {
            auto* h = reinterpret_cast<nlmsghdr*>(buffer + at);
            h->nlmsg_len = NLMSG_LENGTH(sizeof(ifinfomsg));
            h->nlmsg_type = type;
            at += NLMSG_ALIGN(h->nlmsg_len);
        }
        ASSERT_EQ(::send(fds[1], buffer, at, 0), static_cast<ssize_t>(at));
    };
    auto& loop = core::RunLoop::main();
    auto turn = [&] { loop.runUntil([] { return false; }, 0.05); };

    send({NLMSG_NOOP});
    turn();
    EXPECT_EQ(probes, 1);
    up = false;
    send({RTM_NEWLINK, RTM_NEWADDR, RTM_DELROUTE});
    turn();
    EXPECT_EQ(probes, 2);
    EXPECT_FALSE(core::Reachability::isReachable());
    up = true;
    send({RTM_DELLINK});
    turn();
    EXPECT_EQ(probes, 3);
    EXPECT_TRUE(core::Reachability::isReachable());
    watcher.reset();
    close(fds[1]);
}
