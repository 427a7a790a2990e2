#include "platform/core/Seam.h"

#include <algorithm>
#include <mutex>

#include "platform/core/Log.h"

namespace core {
namespace {

// Seams register while statics are initialised, in no set order: the list is made on first
// use and never destroyed, so a seam destroyed at exit still finds it.
struct SeamRegistry {
    std::mutex mutex;
    std::vector<const Seam*> seams;
};

SeamRegistry& seamRegistry() {
    static auto* r = new SeamRegistry;
    return *r;
}

std::vector<const Seam*> registeredSeams() {
    auto& r = seamRegistry();
    std::lock_guard lock(r.mutex);
    return r.seams;
}

}  // namespace

Seam::Seam(std::string name, std::function<bool()> installed) : name_(std::move(name)), installed_(std::move(installed)) {
    auto& r = seamRegistry();
    std::lock_guard lock(r.mutex);
    r.seams.push_back(this);
}

Seam::~Seam() {
    auto& r = seamRegistry();
    std::lock_guard lock(r.mutex);
    std::erase(r.seams, this);
}

std::vector<std::string> Seam::names() {
    std::vector<std::string> out;
    for (const auto* s : registeredSeams()) out.push_back(s->name());
    std::sort(out.begin(), out.end());
    return out;
}

std::vector<std::string> Seam::emptyNames() {
    std::vector<std::string> out;
    // Asked outside the lock: a check may reach code that declares no seam but takes time.
    for (const auto* s : registeredSeams())
        if (!s->isInstalled()) out.push_back(s->name());
    std::sort(out.begin(), out.end());
    return out;
}

void Seam::logEmpty() {
    for (const auto& name : emptyNames()) logWarning("seam empty: " + name);
}

}  // namespace core
