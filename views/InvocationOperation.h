#pragma once
// An operation that runs one function on the queue that starts it, unless it was cancelled
// before it started.
#include <atomic>
#include <functional>

#include "platform/net/Operation.h"

class InvocationOperation : public net::Operation {
public:
    explicit InvocationOperation(std::function<void()> work) : work_(std::move(work)) {}

    void start() override;
    bool isExecuting() const override { return executing_; }
    bool isFinished() const override { return finished_; }

private:
    std::function<void()> work_;
    std::atomic<bool> executing_{false};
    std::atomic<bool> finished_{false};
};
