#pragma once
#include <memory>

namespace core {

// Base of every shared object of the system: held by std::shared_ptr, polymorphic so that a
// notification's object can be cast back to what the poster sent.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object() = default;
    Object(const Object&) = default;
    Object& operator=(const Object&) = default;
    virtual ~Object() = default;

    template <class T>
    std::shared_ptr<T> self() {
        return std::dynamic_pointer_cast<T>(shared_from_this());
    }
};

using ObjectPtr = std::shared_ptr<Object>;

}  // namespace core
