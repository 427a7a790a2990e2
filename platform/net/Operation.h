#pragma once
// A unit of work with observable state, in the manner of an operation framework: ready,
// executing, finished, cancelled; key-value notices before and after each change; a
// completion block run once on a background thread after the operation has finished.
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/core/Object.h"

namespace net {

class Operation : public core::Object {
public:
    // key: "isReady", "isExecuting", "isFinished", "isCancelled", "isPaused", "state", ...;
    // prior: true for the will-change notice, false for the did-change notice.
    using Observer = std::function<void(Operation& operation, const std::string& key, bool prior)>;
    using Token = std::uint64_t;

    ~Operation() override = default;

    virtual void start() = 0;
    virtual void cancel();
    bool isCancelled() const;
    virtual bool isReady() const { return true; }
    virtual bool isExecuting() const = 0;
    virtual bool isFinished() const = 0;
    virtual bool isConcurrent() const { return false; }

    // The block runs once, on a background thread, after the operation has finished.
    virtual void setCompletionBlock(std::function<void()> block);
    std::function<void()> completionBlock() const;

    Token addObserver(Observer observer);
    void removeObserver(Token token);

protected:
    void willChangeValueForKey(const std::string& key);
    // A did-change notice of "isFinished" while the operation is finished schedules the
    // completion block.
    void didChangeValueForKey(const std::string& key);

private:
    void notify(const std::string& key, bool prior);

    mutable std::mutex mutex_;
    bool cancelled_ = false;
    bool completionScheduled_ = false;
    std::function<void()> completion_;
    std::vector<std::pair<Token, std::shared_ptr<Observer>>> observers_;
    Token nextToken_ = 1;
};

using OperationPtr = std::shared_ptr<Operation>;

// Runs operations, at most maxConcurrentOperationCount at a time, starting each on the queue's
// own thread in the order added; a finished operation makes room for the next.
class OperationQueue {
public:
    explicit OperationQueue(std::string name = "com.tamor.operation-queue");
    ~OperationQueue();
    OperationQueue(const OperationQueue&) = delete;
    OperationQueue& operator=(const OperationQueue&) = delete;

    void addOperation(OperationPtr operation);
    void setMaxConcurrentOperationCount(int count);
    int maxConcurrentOperationCount() const;
    std::size_t operationCount() const;
    void cancelAllOperations();

private:
    struct State;
    std::shared_ptr<State> state_;
};

}  // namespace net
