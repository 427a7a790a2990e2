#pragma once
// Values written into a script for the service's execute method become literals of the script
// language, so that no value can change the script's structure.
#include <cstdint>
#include <string>
#include <string_view>

namespace tamor_script {

// A quoted string literal: quotes, backslashes, line breaks and other control characters
// escaped.
std::string quote(std::string_view text);
// A number as decimal text.
std::string number(std::int64_t value);

}  // namespace tamor_script
