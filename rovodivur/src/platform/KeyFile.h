// What the field key file needs from the operating system: the environment variable that
// names it, and reading a small file that only its owner may read. A second platform
// implements these two functions in its own folder; where files carry no owner-only
// permissions, ReadPrivateFile skips that test.
#ifndef ROVODIVUR_PLATFORM_KEYFILE_H
#define ROVODIVUR_PLATFORM_KEYFILE_H

#include <cstddef>

namespace rovodivur {
namespace platform {

// The value of ROVODIVUR_FIELD_KEY_FILE; null when it is unset or empty.
const char* FieldKeyFilePath();

enum class PrivateFileRead {
    kRead,        // the whole file is in the buffer
    kCannotOpen,  // missing, or not readable by this process
    kNotAFile,    // a folder, device or pipe
    kTooOpen,     // users other than its owner may read or write it
    kTooLarge,    // it does not fit the buffer with a byte to spare
    kReadError,
};

// Reads the whole file into pBuf (nSize bytes) straight from the operating system, with no
// buffer of its own, so that pBuf is the only copy of the content in this process; nLen is
// its length. On every result pBuf may hold part of the content: the caller wipes it.
PrivateFileRead ReadPrivateFile(const char* pszPath, char* pBuf, std::size_t nSize,
                                std::size_t& nLen);

}  // namespace platform
}  // namespace rovodivur

#endif  // ROVODIVUR_PLATFORM_KEYFILE_H
