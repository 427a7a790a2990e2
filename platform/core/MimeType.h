#pragma once
// The media type registered for a file name extension, for upload parts and local files.
#include <string>
#include <string_view>

namespace core {

// "jpg" -> "image/jpeg". The extension is matched without regard to case and without a
// leading dot; "" when no type is known.
std::string mimeTypeForExtension(std::string_view extension);

}  // namespace core
