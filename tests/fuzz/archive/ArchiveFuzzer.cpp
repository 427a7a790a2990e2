// libFuzzer entry: bytes as an archived object read back from the cache. A damaged archive is an
// error at worst; one that reads is archived again and must read back.
#include <cstdint>
#include <string>

#include "SDK/model/TamorObject.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string error;
    auto object = TamorObject::unarchive(core::Bytes(data, data + size), &error);
    if (!object) return 0;
    (void)object->serialize();
    if (!TamorObject::unarchive(TamorObject::archivedData(*object), &error)) __builtin_trap();
    return 0;
}
