#include "platform/net/Operation.h"

#include <algorithm>
#include <deque>

#include "platform/core/DispatchQueue.h"

namespace net {
namespace {
core::DispatchQueue& completionQueue() {
    static core::DispatchQueue* queue = new core::DispatchQueue("com.tamor.operation.completion");
    return *queue;
}
// Operation queues start their operations here; being shared, it never has to be joined from
// one of its own tasks when the last queue goes away.
core::DispatchQueue& starterQueue() {
    static core::DispatchQueue* queue = new core::DispatchQueue("com.tamor.operation.start");
    return *queue;
}
}  // namespace

void Operation::cancel() {
    {
        std::lock_guard lock(mutex_);
        if (cancelled_) return;
    }
    willChangeValueForKey("isCancelled");
    {
        std::lock_guard lock(mutex_);
        cancelled_ = true;
    }
    didChangeValueForKey("isCancelled");
}

bool Operation::isCancelled() const {
    std::lock_guard lock(mutex_);
    return cancelled_;
}

void Operation::setCompletionBlock(std::function<void()> block) {
    std::lock_guard lock(mutex_);
    completion_ = std::move(block);
}

std::function<void()> Operation::completionBlock() const {
    std::lock_guard lock(mutex_);
    return completion_;
}

Operation::Token Operation::addObserver(Observer observer) {
    std::lock_guard lock(mutex_);
    Token t = nextToken_++;
    observers_.emplace_back(t, std::make_shared<Observer>(std::move(observer)));
    return t;
}

void Operation::removeObserver(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(observers_, [&](const auto& e) { return e.first == token; });
}

void Operation::notify(const std::string& key, bool prior) {
    std::vector<std::shared_ptr<Observer>> copy;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : observers_) copy.push_back(e.second);
    }
    for (auto& o : copy) (*o)(*this, key, prior);
}

void Operation::willChangeValueForKey(const std::string& key) { notify(key, true); }

void Operation::didChangeValueForKey(const std::string& key) {
    notify(key, false);
    if (key != "isFinished" || !isFinished()) return;
    {
        std::lock_guard lock(mutex_);
        if (completionScheduled_) return;
        completionScheduled_ = true;
    }
    // The block is read when it runs, so a block set up to that moment still counts; the
    // operation stays alive until then.
    completionQueue().async([self = std::static_pointer_cast<Operation>(shared_from_this())] {
        if (auto block = self->completionBlock()) block();
    });
}

struct OperationQueue::State : std::enable_shared_from_this<OperationQueue::State> {
    explicit State(std::string n) : name(std::move(n)) {}
    std::string name;
    mutable std::mutex mutex;
    std::deque<OperationPtr> waiting;
    std::vector<OperationPtr> running;
    int maxCount = -1;
    core::DispatchQueue& starter = starterQueue();

    void pump() {
        std::vector<OperationPtr> toStart;
        {
            std::lock_guard lock(mutex);
            while (!waiting.empty() && (maxCount < 0 || static_cast<int>(running.size()) < maxCount)) {
                running.push_back(waiting.front());
                toStart.push_back(waiting.front());
                waiting.pop_front();
            }
        }
        for (auto& op : toStart) {
            std::weak_ptr<State> weak = shared_from_this();
            op->addObserver([weak](Operation& o, const std::string& key, bool prior) {
                if (prior || key != "isFinished" || !o.isFinished()) return;
                auto state = weak.lock();
                if (!state) return;
                {
                    std::lock_guard lock(state->mutex);
                    std::erase_if(state->running, [&](const OperationPtr& p) { return p.get() == &o; });
                }
                state->starter.async([weak] {
                    if (auto s = weak.lock()) s->pump();
                });
            });
            starter.async([op] { op->start(); });
        }
    }
};

OperationQueue::OperationQueue(std::string name) : state_(std::make_shared<State>(std::move(name))) {}

OperationQueue::~OperationQueue() = default;

void OperationQueue::addOperation(OperationPtr operation) {
    {
        std::lock_guard lock(state_->mutex);
        state_->waiting.push_back(std::move(operation));
    }
    state_->pump();
}

void OperationQueue::setMaxConcurrentOperationCount(int count) {
    {
        std::lock_guard lock(state_->mutex);
        state_->maxCount = count;
    }
    state_->pump();
}

int OperationQueue::maxConcurrentOperationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->maxCount;
}

std::size_t OperationQueue::operationCount() const {
    std::lock_guard lock(state_->mutex);
    return state_->waiting.size() + state_->running.size();
}

void OperationQueue::cancelAllOperations() {
    std::vector<OperationPtr> all;
    {
        std::lock_guard lock(state_->mutex);
        all.assign(state_->waiting.begin(), state_->waiting.end());
        all.insert(all.end(), state_->running.begin(), state_->running.end());
    }
    for (auto& op : all) op->cancel();
}

}  // namespace net
