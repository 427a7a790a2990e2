#pragma once
// The --upload-photo option: once the first page of dialogs has answered, uploads a picture
// through the messaging engine, logging the upload's progress in quarters, and sends it to a
// member as a message attachment; a failed upload is logged as such.
#include <cstdint>
#include <string>

namespace app {

void uploadPhotoOnStart(std::int64_t uid, const std::string& path);

}  // namespace app
