#include "platform/core/NotificationCenter.h"

#include <algorithm>

namespace core {

NotificationCenter& NotificationCenter::defaultCenter() {
    static NotificationCenter* c = new NotificationCenter();  // lives for the process
    return *c;
}

NotificationCenter::Token NotificationCenter::addObserver(const void* owner, std::string name, Handler handler,
                                                          const Object* sender) {
    std::lock_guard lock(mutex_);
    Token t = next_++;
    entries_.push_back(Entry{t, owner, std::move(name), sender, std::make_shared<Handler>(std::move(handler))});
    return t;
}

void NotificationCenter::removeObserver(const void* owner) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner; });
}

void NotificationCenter::removeObserver(const void* owner, const std::string& name) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.owner == owner && e.name == name; });
}

void NotificationCenter::removeToken(Token token) {
    std::lock_guard lock(mutex_);
    std::erase_if(entries_, [&](const Entry& e) { return e.token == token; });
}

void NotificationCenter::post(const std::string& name, ObjectPtr object, nlohmann::json userInfo) {
    post(Notification{name, std::move(object), nullptr, std::move(userInfo)});
}

void NotificationCenter::postValue(const std::string& name, nlohmann::json value, nlohmann::json userInfo) {
    post(Notification{name, nullptr, std::move(value), std::move(userInfo)});
}

void NotificationCenter::post(const Notification& n) {
    std::vector<std::pair<Token, std::shared_ptr<Handler>>> matching;
    {
        std::lock_guard lock(mutex_);
        for (auto& e : entries_) {
            if (!e.name.empty() && e.name != n.name) continue;
            if (e.sender && e.sender != n.object.get()) continue;
            matching.emplace_back(e.token, e.handler);
        }
    }
    for (auto& [token, handler] : matching) {
        bool alive;
        {
            std::lock_guard lock(mutex_);
            alive = std::any_of(entries_.begin(), entries_.end(), [&, t = token](const Entry& e) { return e.token == t; });
        }
        if (alive) (*handler)(n);
    }
}

size_t NotificationCenter::observerCount() const {
    std::lock_guard lock(mutex_);
    return entries_.size();
}

}  // namespace core
