#include "tests/fuzz/model/ModelFuzzInput.h"

#include <string_view>

#include "tests/fuzz/model/ModelReaders.h"

namespace modeltest {

bool feedModelReaders(const std::uint8_t* data, std::size_t size) {
    bool ok = true;
    if (auto json = core::jsonParse(std::string_view(reinterpret_cast<const char*>(data), size))) {
        ok = readEverything(*json);
        if (json->is_array())
            for (const core::Json& element : *json) ok = readEverything(element) && ok;
    }
    // The same bytes as a damaged archive: an error at worst, never a crash.
    if (auto object = TamorObject::unarchive(core::Bytes(data, data + size))) (void)object->serialize();
    return ok;
}

}  // namespace modeltest
