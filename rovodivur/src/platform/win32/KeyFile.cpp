// The field key file through the Win32 file services. Windows files carry access lists, not
// owner-only permission bits: the test for a file open to others is left to them (the file
// is still read only when it is a plain disk file of a small size).
#include "platform/KeyFile.h"

#include <windows.h>

namespace rovodivur {
namespace platform {

namespace {

const char kKeyFileVariable[] = "ROVODIVUR_FIELD_KEY_FILE";

PrivateFileRead ReadOpenFile(HANDLE file, char* pBuf, std::size_t nSize, std::size_t& nLen) {
    BY_HANDLE_FILE_INFORMATION info;
    if (GetFileType(file) != FILE_TYPE_DISK) return PrivateFileRead::kNotAFile;
    if (!GetFileInformationByHandle(file, &info)) return PrivateFileRead::kReadError;
    if (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) return PrivateFileRead::kNotAFile;
    const unsigned long long size =
        (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size >= nSize) return PrivateFileRead::kTooLarge;
    while (nLen < nSize) {
        const std::size_t want = nSize - nLen;
        DWORD got = 0;
        if (!ReadFile(file, pBuf + nLen, want > MAXDWORD ? MAXDWORD : static_cast<DWORD>(want),
                      &got, nullptr))
            return PrivateFileRead::kReadError;
        if (got == 0) return PrivateFileRead::kRead;
        nLen += got;
    }
    // The file grew after the size test.
    return PrivateFileRead::kTooLarge;
}

}  // namespace

const char* FieldKeyFilePath() {
    // Read once at load, before any thread of the caller's; MAX_PATH is what the file
    // services take for an ANSI path.
    static char path[MAX_PATH];
    const DWORD n = GetEnvironmentVariableA(kKeyFileVariable, path, sizeof(path));
    return n > 0 && n < sizeof(path) ? path : nullptr;
}

PrivateFileRead ReadPrivateFile(const char* pszPath, char* pBuf, std::size_t nSize,
                                std::size_t& nLen) {
    nLen = 0;
    // Backup semantics let a folder open, so that it is told apart from a missing file.
    HANDLE file = CreateFileA(pszPath, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) return PrivateFileRead::kCannotOpen;
    const PrivateFileRead result = ReadOpenFile(file, pBuf, nSize, nLen);
    CloseHandle(file);
    return result;
}

}  // namespace platform
}  // namespace rovodivur
