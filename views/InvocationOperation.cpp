#include "views/InvocationOperation.h"

void InvocationOperation::start() {
    if (!isCancelled()) {
        willChangeValueForKey("isExecuting");
        executing_ = true;
        didChangeValueForKey("isExecuting");
        work_();
    }
    work_ = nullptr;
    willChangeValueForKey("isExecuting");
    willChangeValueForKey("isFinished");
    executing_ = false;
    finished_ = true;
    didChangeValueForKey("isExecuting");
    didChangeValueForKey("isFinished");
}
