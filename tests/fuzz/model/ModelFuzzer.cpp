// libFuzzer entry: any bytes, as JSON and as an archive, through every model reader.
#include <cstdlib>

#include "tests/fuzz/model/ModelFuzzInput.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (!modeltest::feedModelReaders(data, size)) std::abort();
    return 0;
}
