#pragma once
// How the relay takes a waiting connection: accept4, or in a test a stand-in that fails the way
// a process out of descriptors does (exhausting the test's own descriptors would also starve
// the tools that watch it).
#include <sys/socket.h>

namespace relay {

using AcceptFunction = int (*)(int fd, sockaddr* address, socklen_t* length, int flags);

AcceptFunction acceptFunction();
// nullptr: accept4 again.
void setAcceptFunction(AcceptFunction accept);

}  // namespace relay
