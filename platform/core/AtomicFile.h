#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <sys/types.h>

#include "platform/core/Error.h"

namespace core {

// Replaces the file at path with bytes so that a reader, or the file system after a crash,
// sees either the old file whole or the new one whole: the bytes go to a temporary file in
// the same folder (created with mode), which is flushed to disk and renamed over path. On
// failure the old file is untouched, the temporary file is removed and the error returned.
std::optional<Error> writeFileAtomically(const std::string& path, std::string_view bytes, mode_t mode = 0600);

// The whole file; nullopt when it cannot be read (errno tells why; ENOENT when absent).
std::optional<std::string> readWholeFile(const std::string& path);

// True for the temporary files writeFileAtomically(path, ...) leaves behind when the process
// dies between writing and renaming; owners remove them on load.
bool isAtomicWriteLeftover(std::string_view fileName, std::string_view targetName);

}  // namespace core
