// The scanning kernel: every version this processor runs gives what the scalar version gives,
// on any text at any alignment, and no version reads or writes outside its bounds.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "FuzzSupport.h"
#include "ScanAgreement.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    // The first byte chooses the alignment, the rest is the text.
    const std::string difference = rovodivur_fuzz::Disagreement(data + 1, size - 1, data[0] % 65);
    if (!difference.empty()) {
        std::fprintf(stderr, "%s\n", difference.c_str());
        std::abort();
    }
    return 0;
}
