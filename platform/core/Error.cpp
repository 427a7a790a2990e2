#include "platform/core/Error.h"

namespace core {

Error::Error(std::string domain, std::int64_t code, std::string localizedDescription, nlohmann::json userInfo,
             std::shared_ptr<const Error> underlying)
    : domain_(std::move(domain)),
      code_(code),
      description_(std::move(localizedDescription)),
      userInfo_(std::move(userInfo)),
      underlying_(std::move(underlying)) {}

std::string Error::localizedDescription() const {
    if (!description_.empty()) return description_;
    return "The operation couldn't be completed. (" + domain_ + " error " + std::to_string(code_) + ".)";
}

std::string Error::userInfoString(const std::string& key) const {
    if (!userInfo_.is_object()) return {};
    auto it = userInfo_.find(key);
    return it != userInfo_.end() && it->is_string() ? it->get<std::string>() : std::string();
}

std::string Error::description() const {
    std::string out = domain_ + " " + std::to_string(code_) + ": " + localizedDescription();
    if (underlying_) out += " (" + underlying_->description() + ")";
    return out;
}

}  // namespace core
