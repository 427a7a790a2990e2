// Stores messages one call at a time and writes the id of each whose store call has completed
// to a file descriptor, so that a test can kill it part way and check what the file kept.
// Usage: storage_crash_writer <folder> <fd> <count>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "SDK/model/TamorMessage.h"
#include "platform/core/RunLoop.h"
#include "storage/APIStorage.h"

int main(int argc, char** argv) {
    if (argc != 4) return 2;
    const int fd = std::atoi(argv[2]);
    const std::int64_t count = std::atoll(argv[3]);
    core::RunLoop::bindMainToCurrentThread();
    auto storage = std::make_shared<APIStorage>(argv[1]);
    std::int64_t finished = 0;
    for (std::int64_t mid = 1; mid <= count; ++mid) {
        // Built field by field: no layout, so the writer spends its time storing.
        auto m = std::make_shared<TamorMessage>();
        m->mid = mid;
        m->uid = 5;
        m->date = 1'700'000'000 + mid;
        m->body = "message number " + std::to_string(mid) + " with a little text to store";
        storage->insertMessageToChat(m, 5, [fd, mid, &finished](bool ok) {
            ++finished;
            if (ok && write(fd, &mid, sizeof mid) != static_cast<ssize_t>(sizeof mid)) std::_Exit(3);
        });
    }
    core::RunLoop::main().runUntil([&] { return finished == count; }, 120);
    return finished == count ? 0 : 1;
}
