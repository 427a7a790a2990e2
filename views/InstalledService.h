#pragma once
// A neighbour that a later subsystem provides: it installs its implementation at start, and
// callers ask for it at the moment of use. With none installed, shared() is empty and the
// caller does nothing. Main thread only.
#include <memory>

template <class Service>
class InstalledService {
public:
    static std::shared_ptr<Service> shared() { return slot(); }
    static void setShared(std::shared_ptr<Service> service) { slot() = std::move(service); }

private:
    static std::shared_ptr<Service>& slot() {
        static std::shared_ptr<Service> service;
        return service;
    }
};
