// Library frame: diagnostics (trace, assertion and verification boxes, dump log), version
// reporting, the console self-test, and the platform settings that stand in for the services
// of the original platform (message boxes, debugger output, the field-cipher key, the dump
// log path).
#ifndef ROVODIVUR_FRAME_H
#define ROVODIVUR_FRAME_H

#include <stdio.h>

#include "ROVodiVurExport.h"

#define MB_OK 0x00000000u
#define MB_ICONEXCLAMATION 0x00000030u
#define IDOK 1

extern "C" {

// Trace text goes to pStream while it is set; null restores debugger output. The stream is
// never closed by the library and must stay open while it is set.
ROVODIVUR_API void ROVodiVurRedirect(FILE* pStream);
// printf-style; at most 4095 characters are kept, no line end is added.
ROVODIVUR_API void ROVodiVurTrace(const char* pszFormat, ...) ROVODIVUR_PRINTF_FORMAT(1, 2);
// Shows "FILE:%s LINE:%d EXCEPTION: %s" under the caption "ASSERT" (informative only).
ROVODIVUR_API void ROVodiVurAssertEx(const char* pszFile, long nLine, const char* pszExpr);
// The same under the caption "CLIBVERIFY"; failed internal consistency checks report here.
ROVODIVUR_API void ROVodiVurVerifyEx(const char* pszFile, long nLine, const char* pszExpr);
// Appends the formatted text to the dump log (see ROVodiVurSetDumpPath); failures are silent.
ROVODIVUR_API void ROVodiVurDump(const char* pszFormat, ...) ROVODIVUR_PRINTF_FORMAT(1, 2);
// Writes the interface version "3.00" into pszVer, at most nSize - 1 characters plus a NUL.
ROVODIVUR_API void ROVodiVurGetVer(char* pszVer, unsigned long nSize);
// Shows the product and build version box; returns the box result.
ROVODIVUR_API int Version(void* hWndOwner);
// Binds the standard streams to the terminal, sends trace there, waits for a key and shows
// the "Test" box; returns the box result.
ROVODIVUR_API int SelfTestIX3X(void* hWndOwner);

// Every message box of the library goes through this hook. The default writes one line
// "CAPTION: text" to stderr and returns IDOK. Returns the previous hook; null restores the
// default.
typedef int (*ROVodiVurMessageBoxHook)(void* hOwner, const char* pszText, const char* pszCaption,
                                       unsigned int uType);
ROVODIVUR_API ROVodiVurMessageBoxHook ROVodiVurSetMessageBoxHook(ROVodiVurMessageBoxHook pfn);

// Trace text without a redirected stream goes to this hook; the default writes it to stderr
// unchanged. Returns the previous hook; null restores the default.
typedef void (*ROVodiVurDebugOutputHook)(const char* pszText);
ROVODIVUR_API ROVodiVurDebugOutputHook ROVodiVurSetDebugOutputHook(ROVodiVurDebugOutputHook pfn);

// Keys both field-cipher contexts (legacy message and IX package) with nLen bytes (the key
// schedule reads at most the first 72). There is no default key: until a key is set, every
// secret value written is refused (fatal error 2) and every secret value read is absent. A
// key may also come, once at load, from the file named by the environment variable
// ROVODIVUR_FIELD_KEY_FILE (hex text, 4 to 56 bytes, readable by its owner only). Call it at
// start-up, before values are encoded. Returns 1, or 0 for a null key or a length of 0
// (contexts unchanged). The library keeps no copy of the key and never logs or shows it.
ROVODIVUR_API int ROVodiVurSetFieldKey(const unsigned char* pKey, unsigned short nLen);
// Sets the field key from a key file by the rule of ROVODIVUR_FIELD_KEY_FILE: a regular file
// that users other than its owner may neither read nor write (not tested where files carry
// no such permissions), holding the key's 4 to 56 bytes in hex (white space between digits
// allowed). Returns 1 when the key is set; 0 when the file is refused (the key unchanged),
// with the reason in pszWhy (nWhySize bytes, may be null), worded as the library's own
// refusal of the variable's file: "may be read or written by other users than its owner".
// Neither the reason nor anything else shows a byte of the content.
ROVODIVUR_API int ROVodiVurSetFieldKeyFile(const char* pszPath, char* pszWhy, unsigned long nWhySize);
// Unkeys both field-cipher contexts again and wipes their key schedules, as at load without
// a key file. Not safe while another thread encodes or decodes.
ROVODIVUR_API void ROVodiVurClearFieldKey(void);

// Path of the dump log written by ROVodiVurDump; default "ZUVEZA.LOG" in the working
// directory. Null restores the default.
ROVODIVUR_API void ROVodiVurSetDumpPath(const char* pszPath);

}  // extern "C"

#endif  // ROVODIVUR_FRAME_H
