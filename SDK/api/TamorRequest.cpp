#include "SDK/api/TamorRequest.h"

TamorParam::TamorParam(TamorRequest* owner, const char* wireName) : wireName_(wireName) {
    owner->params_.push_back(this);
}

void TamorRequest::setProcessingBlock(Block b) {
    std::lock_guard lock(blockMutex_);
    processingBlock_ = std::move(b);
}

void TamorRequest::setDidFinishBlock(Block b) {
    std::lock_guard lock(blockMutex_);
    didFinishBlock_ = std::move(b);
}

void TamorRequest::setDidFailedBlock(FailBlock b) {
    std::lock_guard lock(blockMutex_);
    didFailedBlock_ = std::move(b);
}

void TamorRequest::clearBlocks() {
    // Moved out under the lock and destroyed after it: a block's captures may hold the request.
    Block p, f;
    FailBlock e;
    {
        std::lock_guard lock(blockMutex_);
        p = std::move(processingBlock_);
        f = std::move(didFinishBlock_);
        e = std::move(didFailedBlock_);
        processingBlock_ = nullptr;
        didFinishBlock_ = nullptr;
        didFailedBlock_ = nullptr;
    }
}

bool TamorRequest::hasDidFinishBlock() const {
    std::lock_guard lock(blockMutex_);
    return static_cast<bool>(didFinishBlock_);
}

void TamorRequest::runProcessingBlock() {
    auto self = std::static_pointer_cast<TamorRequest>(shared_from_this());
    std::lock_guard lock(blockMutex_);
    if (processingBlock_) processingBlock_(self);
}

void TamorRequest::runDidFinishBlock() {
    auto self = std::static_pointer_cast<TamorRequest>(shared_from_this());
    Block b;
    {
        std::lock_guard lock(blockMutex_);
        b = didFinishBlock_;
    }
    if (b) b(self);
}

void TamorRequest::runDidFailedBlock(const core::Error& error) {
    auto self = std::static_pointer_cast<TamorRequest>(shared_from_this());
    FailBlock b;
    {
        std::lock_guard lock(blockMutex_);
        b = didFailedBlock_;
    }
    if (b) b(self, error);
}

core::Json TamorRequest::serialize() const {
    core::Json params = core::Json::object();
    if (captcha_sid) params["captcha_sid"] = *captcha_sid;
    if (captcha_key) params["captcha_key"] = *captcha_key;
    for (const TamorParam* p : params_) {
        if (p->wireName() && p->isSet()) params[p->wireName()] = *p->value();
    }
    return params;
}

std::shared_ptr<TamorResponse> TamorRequest::buildresponse(const core::Json& answer) {
    auto r = makeResponse();
    r->initWithDictionary(answer);
    response = r;
    return r;
}
