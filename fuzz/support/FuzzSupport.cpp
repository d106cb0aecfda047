#include "FuzzSupport.h"

#include <unistd.h>

#include <cstdio>

#include "ROVodiVurFrame.h"

namespace rovodivur_fuzz {

void CheckFailed(const char* file, int line, const char* expr) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, expr);
    std::abort();
}

std::string WriteTempFile(const char* name, const void* data, std::size_t size) {
    std::string path = "/tmp/rovodivur-fuzz-" + std::to_string(getpid()) + "-" + name;
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) CheckFailed(__FILE__, __LINE__, "temporary file cannot be written");
    if (size) std::fwrite(data, 1, size, f);
    std::fclose(f);
    return path;
}

std::pair<std::string, std::string> SplitParts(const uint8_t* data, std::size_t size) {
    const std::string all(reinterpret_cast<const char*>(data), size);
    const std::size_t at = all.find(kPartSeparator);
    if (at == std::string::npos) return {all, std::string()};
    return {all.substr(0, at), all.substr(at + sizeof kPartSeparator - 1)};
}

bool ExportGrowing(const std::function<bool(void*, unsigned long, unsigned long&)>& export_fn,
                   std::vector<unsigned char>& image, std::size_t limit) {
    for (std::size_t size = 4096; size <= limit; size *= 4) {
        image.assign(size, 0);
        unsigned long used = 0;
        if (export_fn(image.data(), size, used)) {
            FUZZ_CHECK(used <= size);
            image.resize(used);
            return true;
        }
        FUZZ_CHECK(used == 0);
    }
    return false;
}

namespace {
int SilentMessageBox(void*, const char*, const char*, unsigned int) { return IDOK; }
void SilentDebugOutput(const char*) {}
}  // namespace

}  // namespace rovodivur_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ROVodiVurSetMessageBoxHook(rovodivur_fuzz::SilentMessageBox);
    ROVodiVurSetDebugOutputHook(rovodivur_fuzz::SilentDebugOutput);
    return 0;
}
