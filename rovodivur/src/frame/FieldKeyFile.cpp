// The field key file named by ROVODIVUR_FIELD_KEY_FILE, read once at load.
#include <cstddef>
#include <cstdio>

#include "ROVodiVurFrame.h"
#include "Wipe.h"
#include "frame/FieldKey.h"
#include "frame/FieldKeyText.h"
#include "platform/KeyFile.h"
#include "platform/Platform.h"

namespace rovodivur {

namespace {

// Room for the hex text of the longest key with generous white space.
constexpr std::size_t kKeyFileMaxSize = 4096;
// Of the file's path in the refusal line.
constexpr std::size_t kShownPathMax = 256;

const char* ReadRefusal(platform::PrivateFileRead r) {
    switch (r) {
        case platform::PrivateFileRead::kCannotOpen:
            return "cannot be opened";
        case platform::PrivateFileRead::kNotAFile:
            return "is not a regular file";
        case platform::PrivateFileRead::kTooOpen:
            return "may be read or written by other users than its owner";
        case platform::PrivateFileRead::kTooLarge:
            return "is too large for a key file";
        default:
            return "cannot be read";
    }
}

// The one line of a refused key file: its path (control bytes shown as '?', so that the
// line stays one line), what is wrong, and what follows. Never any byte of the content.
void ReportRefusedKeyFile(const char* pszPath, const char* pszWhy, long nOffset) {
    char path[kShownPathMax + 1];
    std::size_t n = 0;
    for (; pszPath[n] && n < kShownPathMax; ++n) {
        const unsigned char c = static_cast<unsigned char>(pszPath[n]);
        path[n] = c < 0x20 || c == 0x7F ? '?' : static_cast<char>(c);
    }
    path[n] = '\0';
    char at[48] = "";
    if (nOffset >= 0) std::snprintf(at, sizeof at, " at byte offset %ld", nOffset);
    char line[kShownPathMax + 256];
    std::snprintf(line, sizeof line,
                  "ROVodiVur: field key file %s%s refused: it %s%s; secret values are refused "
                  "until a field key is set\n",
                  path, pszPath[n] ? "..." : "", pszWhy, at);
    platform::DebugOutput(line);
}

const char* TextRefusal(FieldKeyTextResult r) {
    switch (r) {
        case FieldKeyTextResult::kNotHexDigit:
            return "holds a byte that is neither a hex digit nor white space";
        case FieldKeyTextResult::kTooLong:
            return "holds a key longer than 56 bytes";
        case FieldKeyTextResult::kOddDigits:
            return "holds an odd number of hex digits";
        default:
            return "holds a key shorter than 4 bytes";
    }
}

// Sets the field key from the file: null when it is set, else why the file is refused, with
// nOffset the byte of the fault in its text (-1 for none). The buffers are wiped either way.
const char* SetKeyFromFile(const char* pszPath, long& nOffset) {
    nOffset = -1;
    char text[kKeyFileMaxSize];
    std::size_t nText = 0;
    const platform::PrivateFileRead read =
        platform::ReadPrivateFile(pszPath, text, sizeof text, nText);
    if (read != platform::PrivateFileRead::kRead) {
        WipeBytes(text, sizeof text);
        return ReadRefusal(read);
    }
    unsigned char key[kMaxFieldKeyBytes];
    const FieldKeyText parsed = ParseFieldKeyText(text, nText, key);
    WipeBytes(text, sizeof text);
    if (parsed.result == FieldKeyTextResult::kKey)
        ROVodiVurSetFieldKey(key, static_cast<unsigned short>(parsed.nBytes));
    WipeBytes(key, sizeof key);
    if (parsed.result == FieldKeyTextResult::kKey) return nullptr;
    if (parsed.result == FieldKeyTextResult::kNotHexDigit ||
        parsed.result == FieldKeyTextResult::kTooLong)
        nOffset = static_cast<long>(parsed.nOffset);
    return TextRefusal(parsed.result);
}

}  // namespace

void UseFieldKeyFile() {
    const char* pszPath = platform::FieldKeyFilePath();
    if (!pszPath) return;
    long nOffset;
    if (const char* pszWhy = SetKeyFromFile(pszPath, nOffset))
        ReportRefusedKeyFile(pszPath, pszWhy, nOffset);
}

}  // namespace rovodivur

int ROVodiVurSetFieldKeyFile(const char* pszPath, char* pszWhy, unsigned long nWhySize) {
    if (pszWhy && nWhySize) pszWhy[0] = '\0';
    long nOffset = -1;
    const char* why = pszPath ? rovodivur::SetKeyFromFile(pszPath, nOffset) : "cannot be opened";
    if (!why) return 1;
    if (pszWhy && nWhySize) {
        char at[48] = "";
        if (nOffset >= 0) std::snprintf(at, sizeof at, " at byte offset %ld", nOffset);
        std::snprintf(pszWhy, nWhySize, "%s%s", why, at);
    }
    return 0;
}
