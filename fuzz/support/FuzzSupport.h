// Helpers shared by the fuzz targets. Every target links FuzzSupport.cpp, which silences the
// library's message boxes and trace output (a failed consistency check must not flood the
// fuzzer's log) and sets kFuzzFieldKey as the field key (the library has none of its own)
// before the first input runs.
#ifndef ROVODIVUR_FUZZ_SUPPORT_H
#define ROVODIVUR_FUZZ_SUPPORT_H

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>
#include <vector>

// Stops the run when a property the target checks does not hold; libFuzzer records the
// input as a crash.
#define FUZZ_CHECK(cond)                                                     \
    do {                                                                     \
        if (!(cond)) rovodivur_fuzz::CheckFailed(__FILE__, __LINE__, #cond); \
    } while (0)

namespace rovodivur_fuzz {

[[noreturn]] void CheckFailed(const char* file, int line, const char* expr);

// The field key of every fuzz run: "ROVodiVur fuzzer".
constexpr unsigned char kFuzzFieldKey[16] = {'R', 'O', 'V', 'o', 'd', 'i', 'V', 'u',
                                             'r', ' ', 'f', 'u', 'z', 'z', 'e', 'r'};

// memcmp that accepts the null pointer of an empty vector.
inline bool SameBytes(const void* a, const void* b, std::size_t n) {
    return n == 0 || std::memcmp(a, b, n) == 0;
}

// A NUL-terminated copy of the input, for parsers that take a C text.
inline std::string AsText(const uint8_t* data, std::size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

// The exact input in a heap block of its own size, so that AddressSanitizer catches a read
// one byte past the end (a std::string would offer its NUL).
inline std::vector<uint8_t> AsExactBlock(const uint8_t* data, std::size_t size) {
    return std::vector<uint8_t>(data, data + size);
}

// Writes the bytes to this process's temporary file of that name (the importers read files)
// and returns its path.
std::string WriteTempFile(const char* name, const void* data, std::size_t size);

// Splits the input at the first kPartSeparator: what comes before it and what follows.
// Without a separator the whole input is the first part and the second is empty.
constexpr char kPartSeparator[] = "#PART#";
std::pair<std::string, std::string> SplitParts(const uint8_t* data, std::size_t size);

// The values of a write run: the input split at each 0x1E into exactly four parts (missing
// ones empty, bytes after a fifth separator dropped).
std::vector<std::string> SplitValues(const uint8_t* data, std::size_t size);

// Runs an export into a buffer that grows until the image fits (or reaches limit bytes).
// export_fn(buffer, size, used) returns true on success. Returns false when no size fitted.
bool ExportGrowing(const std::function<bool(void*, unsigned long, unsigned long&)>& export_fn,
                   std::vector<unsigned char>& image, std::size_t limit = 64u << 20);

}  // namespace rovodivur_fuzz

#endif  // ROVODIVUR_FUZZ_SUPPORT_H
