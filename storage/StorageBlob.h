#pragma once
// The cache's blob form: a keyed archive whose single root entry, under "data", is a
// dictionary or a list exactly as serialize() made it (value kinds kept).
#include <optional>
#include <string>

#include "platform/core/Archiver.h"
#include "platform/core/Json.h"

namespace storageblob {

core::Bytes archive(const core::Json& value);
// The same, taking the value apart (cheaper when the caller is done with it).
core::Bytes archive(core::Json&& value);
// The "data" entry, or nothing (with the reason in error) for bytes that are no such archive.
std::optional<core::Json> unarchive(const core::Bytes& bytes, std::string* error = nullptr);
// The same for a column value as the SQL wrapper hands it out (binary JSON).
std::optional<core::Json> unarchive(const core::Json& column, std::string* error = nullptr);

}  // namespace storageblob
