// Registration by phone: check the number, sign up (a text message with the code goes out),
// confirm the code. These are called before there is a session; the router lets them through
// on the client identity alone.
#include <cctype>

#include "sim/ServiceError.h"
#include "sim/SimState.h"

namespace sim {
namespace {

constexpr int kInvalidPhone = 1000;
constexpr int kPhoneTaken = 1004;
constexpr int kWrongCode = 1110;

// A plus sign at most, then 7 to 15 digits.
bool plausiblePhone(const std::string& phone) {
    std::size_t start = !phone.empty() && phone[0] == '+' ? 1 : 0;
    std::size_t digits = phone.size() - start;
    if (digits < 7 || digits > 15) return false;
    for (std::size_t i = start; i < phone.size(); ++i)
        if (!std::isdigit(static_cast<unsigned char>(phone[i]))) return false;
    return true;
}

bool phoneTaken(const World& world, const std::string& phone) {
    for (const auto& [uid, m] : world.members())
        if (core::jsonString(m, "mobile_phone") == phone || core::jsonString(m, "login") == phone) return true;
    return false;
}

std::string checkedPhone(Call& c) {
    std::string phone = c.params.str("phone");
    if (!plausiblePhone(phone)) throw ServiceError(kInvalidPhone, "Invalid phone number");
    if (phoneTaken(c.state.world, phone)) throw ServiceError(kPhoneTaken, "This phone number is already used by another member");
    return phone;
}

Json checkPhone(Call& c) {
    checkedPhone(c);
    return 1;
}

Json signup(Call& c) {
    std::string phone = checkedPhone(c);
    Signup s;
    s.password = c.params.str("password");
    s.firstName = c.params.str("first_name");
    s.lastName = c.params.str("last_name");
    if (s.password.size() < 6) throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: password is too short");
    if (s.firstName.empty() || s.lastName.empty())
        throw ServiceError(errc::BadParameter, "One of the parameters specified was missing or invalid: name is undefined");
    s.code = c.state.signupCode;
    c.state.signups[phone] = std::move(s);
    return {{"sid", SimState::randomHex(8)}};
}

Json confirm(Call& c) {
    std::string phone = c.params.str("phone");
    auto it = c.state.signups.find(phone);
    if (it == c.state.signups.end() || it->second.code != c.params.str("code") ||
        it->second.password != c.params.str("password"))
        throw ServiceError(kWrongCode, "Incorrect code");
    Json member = {{"first_name", it->second.firstName}, {"last_name", it->second.lastName},
                   {"login", phone},  {"mobile_phone", phone},
                   {"password", it->second.password}};
    std::int64_t uid = c.state.world.addMember(std::move(member));
    c.state.signups.erase(it);
    return {{"success", 1}, {"uid", uid}};
}

}  // namespace

bool isOpenMethod(const std::string& name) {
    return name == "auth.checkPhone" || name == "auth.signup" || name == "auth.confirm";
}

void registerAuthMethods(MethodRegistry& r) {
    r.add("auth.checkPhone", checkPhone);
    r.add("auth.signup", signup);
    r.add("auth.confirm", confirm);
}

}  // namespace sim
