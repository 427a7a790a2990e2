#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/core/Object.h"

namespace core {

// What travels with a post: the name, the object (a shared object, or a plain value for the
// few notifications whose object is a number or a string) and the user info.
struct Notification {
    std::string name;
    ObjectPtr object;
    nlohmann::json value;     // the object when it is a plain value (number, string); else null
    nlohmann::json userInfo;  // null when none

    template <class T>
    std::shared_ptr<T> objectAs() const {
        return std::dynamic_pointer_cast<T>(object);
    }
};

// Named notifications between subsystems. post() calls every matching observer synchronously
// on the posting thread, in the order they were added. Observers are keyed by an owner
// pointer and removed by it; an observer removed during a post (even by an earlier observer of
// the same post) is not called.
class NotificationCenter {
public:
    using Handler = std::function<void(const Notification&)>;
    using Token = std::uint64_t;

    static NotificationCenter& defaultCenter();

    // name empty: every notification. sender non-null: only posts whose object is sender.
    Token addObserver(const void* owner, std::string name, Handler handler, const Object* sender = nullptr);
    void removeObserver(const void* owner);
    void removeObserver(const void* owner, const std::string& name);
    void removeToken(Token token);

    void post(const std::string& name, ObjectPtr object = nullptr, nlohmann::json userInfo = nullptr);
    void postValue(const std::string& name, nlohmann::json value, nlohmann::json userInfo = nullptr);
    void post(const Notification& n);

    size_t observerCount() const;

private:
    struct Entry {
        Token token;
        const void* owner;
        std::string name;
        const Object* sender;
        std::shared_ptr<Handler> handler;
    };
    mutable std::mutex mutex_;
    std::vector<Entry> entries_;
    Token next_ = 1;
};

}  // namespace core
