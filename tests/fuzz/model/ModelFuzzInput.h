#pragma once
// One fuzz input: read as JSON text and fed to every model reader, and read as an archive.
// Returns false when something of ours misbehaved (an archive we wrote could not be read).
#include <cstddef>
#include <cstdint>

namespace modeltest {
bool feedModelReaders(const std::uint8_t* data, std::size_t size);
}
