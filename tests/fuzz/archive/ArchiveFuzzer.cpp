// libFuzzer entry: bytes as an archived object read back from the cache, in both of its forms.
// As a model object's archive: a damaged one is an error at worst; one that reads is archived
// again and must read back. As a cache row's blob: its "data" entry rebuilt the way the cache
// rebuilds it, a dictionary as a message and as a member, a list as a draft's attachments.
#include <cstdint>
#include <string>

#include "SDK/model/TamorAttachmentObject.h"
#include "SDK/model/TamorMessage.h"
#include "SDK/model/TamorObject.h"
#include "SDK/model/TamorUser.h"
#include "storage/StorageBlob.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const core::Bytes bytes(data, data + size);
    std::string error;
    if (auto object = TamorObject::unarchive(bytes, &error)) {
        (void)object->serialize();
        if (!TamorObject::unarchive(TamorObject::archivedData(*object), &error)) __builtin_trap();
    }

    auto blob = storageblob::unarchive(bytes, &error);
    if (!blob) return 0;
    if (blob->is_object()) {
        (void)TamorMessage::initWithDictionary(*blob)->serialize();
        (void)TamorUser::initWithDictionary(*blob)->serialize();
    } else if (blob->is_array()) {
        for (const auto& dict : *blob)
            if (auto attachment = TamorAttachmentObject::initWithDictionary(dict)) (void)attachment->serialize();
    }
    if (!storageblob::unarchive(storageblob::archive(*blob), &error)) __builtin_trap();
    return 0;
}
