#include "platform/KeyFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

namespace rovodivur {
namespace platform {

namespace {

const char kKeyFileVariable[] = "ROVODIVUR_FIELD_KEY_FILE";

// Read and write permission for the group or for everybody.
constexpr mode_t kOpenToOthers = S_IRGRP | S_IWGRP | S_IROTH | S_IWOTH;

PrivateFileRead ReadOpenFile(int fd, char* pBuf, std::size_t nSize, std::size_t& nLen) {
    // The test is on the opened file, so that the file read is the file tested.
    struct stat st;
    if (::fstat(fd, &st) != 0) return PrivateFileRead::kReadError;
    if (!S_ISREG(st.st_mode)) return PrivateFileRead::kNotAFile;
    if (st.st_mode & kOpenToOthers) return PrivateFileRead::kTooOpen;
    if (st.st_size < 0 || static_cast<unsigned long long>(st.st_size) >= nSize)
        return PrivateFileRead::kTooLarge;
    while (nLen < nSize) {
        const ssize_t got = ::read(fd, pBuf + nLen, nSize - nLen);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return PrivateFileRead::kReadError;
        if (got == 0) return PrivateFileRead::kRead;
        nLen += static_cast<std::size_t>(got);
    }
    // The file grew after the size test.
    return PrivateFileRead::kTooLarge;
}

}  // namespace

const char* FieldKeyFilePath() {
    const char* value = std::getenv(kKeyFileVariable);
    return value && *value ? value : nullptr;
}

PrivateFileRead ReadPrivateFile(const char* pszPath, char* pBuf, std::size_t nSize,
                                std::size_t& nLen) {
    nLen = 0;
    // Non-blocking, so that a pipe named by mistake cannot stall the load.
    const int fd = ::open(pszPath, O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) return PrivateFileRead::kCannotOpen;
    const PrivateFileRead result = ReadOpenFile(fd, pBuf, nSize, nLen);
    ::close(fd);
    return result;
}

}  // namespace platform
}  // namespace rovodivur
