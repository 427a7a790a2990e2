#pragma once
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "SDK/api/TamorResponse.h"
#include "platform/core/Error.h"
#include "platform/core/Json.h"
#include "platform/core/Object.h"

class TamorJSONRequestOperation;
class TamorRequest;

// One parameter of a service method: a number or a string, or unset (not sent). A parameter
// registers itself with the request that declares it, under the service's name for it.
class TamorParam {
public:
    // wireName nullptr: a property that is never sent.
    TamorParam(TamorRequest* owner, const char* wireName);
    TamorParam(const TamorParam&) = delete;
    TamorParam& operator=(const TamorParam&) = delete;

    TamorParam& operator=(core::Json value) {
        value_ = std::move(value);
        return *this;
    }
    void clear() { value_.reset(); }
    bool isSet() const { return value_.has_value(); }
    const std::optional<core::Json>& value() const { return value_; }
    const char* wireName() const { return wireName_; }
    // Conversions for code that reads a parameter back (0 / "" when unset).
    std::int64_t asInt64() const { return value_ ? core::jsonToInt64(*value_) : 0; }
    std::string asString() const { return value_ ? core::jsonToString(*value_) : std::string(); }

private:
    const char* wireName_;
    std::optional<core::Json> value_;
};

// Base of every service method call. Subclasses declare their parameters as TamorParam
// members and name their method and response class with TAMOR_METHOD.
class TamorRequest : public core::Object {
public:
    using Block = std::function<void(const std::shared_ptr<TamorRequest>&)>;
    using FailBlock = std::function<void(const std::shared_ptr<TamorRequest>&, const core::Error&)>;

    TamorRequest() = default;
    TamorRequest(const TamorRequest&) = delete;
    TamorRequest& operator=(const TamorRequest&) = delete;

    std::string senderGUID;
    std::shared_ptr<TamorJSONRequestOperation> operation;
    std::shared_ptr<TamorResponse> response;
    int repeatCount = 10;
    std::optional<std::string> captcha_sid;
    std::optional<std::string> captcha_key;
    double requestTime = 0;
    // Set by the API client at the first send: resends keep that scheme.
    bool sentOverHTTPS = false;

    // Blocks. Set them before sending; the API client takes each under the request's lock, so
    // a cancel that has returned guarantees that none runs afterwards.
    void setProcessingBlock(Block b);
    void setDidFinishBlock(Block b);
    void setDidFailedBlock(FailBlock b);
    void clearBlocks();
    bool hasDidFinishBlock() const;

    // Runs a block if still set. The processing block runs with the lock held, so clearBlocks()
    // waits for a running one to end.
    void runProcessingBlock();
    void runDidFinishBlock();
    void runDidFailedBlock(const core::Error& error);

    // The parameters to send: the captcha answer when set, then every set parameter.
    virtual core::Json serialize() const;
    // "/method/<group>.<name>".
    virtual std::string getMethodName() const { return {}; }
    // A new, empty object of the paired response class.
    virtual std::shared_ptr<TamorResponse> makeResponse() const { return std::make_shared<TamorResponse>(); }
    // Builds the response from the parsed answer and keeps it (replacing any earlier one).
    std::shared_ptr<TamorResponse> buildresponse(const core::Json& answer);

    // The typed response, or nullptr.
    template <class R>
    std::shared_ptr<R> responseAs() const {
        return std::dynamic_pointer_cast<R>(response);
    }

    const std::vector<TamorParam*>& params() const { return params_; }

private:
    friend class TamorParam;
    std::vector<TamorParam*> params_;
    mutable std::recursive_mutex blockMutex_;
    Block processingBlock_;
    Block didFinishBlock_;
    FailBlock didFailedBlock_;
};

// Inside a request class: its service method and its response class.
#define TAMOR_METHOD(methodName, ResponseClass)                                          \
    std::string getMethodName() const override { return std::string("/method/") + methodName; } \
    std::shared_ptr<TamorResponse> makeResponse() const override { return std::make_shared<ResponseClass>(); }
