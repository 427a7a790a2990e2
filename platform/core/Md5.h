#pragma once
#include <string>
#include <string_view>

namespace core {

// Lower-case hex MD5 digest of the bytes.
std::string md5Hex(std::string_view bytes);

}  // namespace core
