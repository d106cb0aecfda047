/*
 * Sets up the fuzzing process and gives the targets temporary files, input splitting and a growing
 * export buffer. libFuzzer calls LLVMFuzzerInitialize once before the first input, which installs
 * the hooks and the field key. WriteTempFile records its paths in g_tempFiles, whose destructor
 * deletes the files at exit. A broken expectation ends in CheckFailed, which prints the place and
 * aborts.
 */
#include "FuzzSupport.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <random>
#include <system_error>

#include "ROVodiVurFrame.h"

namespace rovodivur_fuzz {

void CheckFailed(const char* file, int line, const char* expr) {
    std::fprintf(stderr, "%s:%d: fuzz check failed: %s\n", file, line, expr);
    // abort runs no static destructors, so the temporary files stay behind after a failed check.
    std::abort();
}

namespace {
// The temporary files of this process, removed when it ends normally.
struct TempFiles {
    std::vector<std::string> paths;
    ~TempFiles() {
        for (const std::string& path : paths) std::remove(path.c_str());
    }
};
TempFiles g_tempFiles;

// The folder of the temporary files: in memory where the machine offers it, so that the disk
// does not pace the fuzzer.
std::string TempFolder() {
    std::error_code error;
    if (std::filesystem::is_directory("/dev/shm", error)) return "/dev/shm";
    const std::filesystem::path temp = std::filesystem::temp_directory_path(error);
    return error ? std::string(".") : temp.string();
}

// Tells this process's files from those of the fuzzer's other jobs.
std::string ProcessTag() {
    std::random_device source;
    return std::to_string(source()) + std::to_string(source());
}

}  // namespace

std::string WriteTempFile(const char* name, const void* data, std::size_t size) {
    // Built once per process, so a name maps to the same path on every call and each write
    // replaces the previous contents.
    static const std::string prefix = TempFolder() + "/rovodivur-fuzz-" + ProcessTag() + "-";
    std::string path = prefix + name;
    if (std::find(g_tempFiles.paths.begin(), g_tempFiles.paths.end(), path) ==
        g_tempFiles.paths.end())
        g_tempFiles.paths.push_back(path);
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
    // sizeof counts the closing NUL, hence the minus one: in "ab#PART#cd" the separator is at 2
    // and the second part starts at 2 + 6 = 8.
    return {all.substr(0, at), all.substr(at + sizeof kPartSeparator - 1)};
}

std::vector<std::string> SplitValues(const uint8_t* data, std::size_t size) {
    std::vector<std::string> values(1);
    // The fourth separator opens a fifth value, which ends the loop; resize then drops it, or pads
    // a shorter list with empty values.
    for (std::size_t i = 0; i < size && values.size() <= 4; ++i) {
        if (data[i] == 0x1E)
            values.emplace_back();
        else
            values.back().push_back(static_cast<char>(data[i]));
    }
    values.resize(4);
    return values;
}

bool ExportGrowing(const std::function<bool(void*, unsigned long, unsigned long&)>& export_fn,
                   std::vector<unsigned char>& image, std::size_t limit) {
    // The sizes run 4096, 16384, 65536 and so on; the default limit, 4096 times 4 to the seventh,
    // is itself still tried.
    for (std::size_t size = 4096; size <= limit; size *= 4) {
        image.assign(size, 0);
        unsigned long used = 0;
        if (export_fn(image.data(), size, used)) {
            FUZZ_CHECK(used <= size);
            image.resize(used);
            return true;
        }
        // A refused export must report nothing used.
        FUZZ_CHECK(used == 0);
    }
    return false;
}

namespace {
int SilentMessageBox(void*, const char*, const char*, unsigned int) {
    return IDOK;
}
void SilentDebugOutput(const char*) {}
}  // namespace

}  // namespace rovodivur_fuzz

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ROVodiVurSetMessageBoxHook(rovodivur_fuzz::SilentMessageBox);
    ROVodiVurSetDebugOutputHook(rovodivur_fuzz::SilentDebugOutput);
    if (ROVodiVurSetFieldKey(rovodivur_fuzz::kFuzzFieldKey, sizeof rovodivur_fuzz::kFuzzFieldKey) !=
        1)
        rovodivur_fuzz::CheckFailed(__FILE__, __LINE__, "the field key was refused");
    return 0;
}
