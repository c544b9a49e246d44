// The libFuzzer main of one target; FUZZ_ENTRY names the entry it drives.
#include "fuzz_entries.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    tavlon::fuzz::FUZZ_ENTRY(data, size);
    return 0;
}
