/* The C interface of ROVodiVur: the dictionaries of both generations, the legacy message, the
 * IX package, the cache and cookie objects, the value codecs and the library frame, as flat C
 * functions over the C++ classes. It serves every compiler and every language that can call
 * C: it is C99, compiles as C and as C++, and nothing of C++ (no class, exception or
 * standard-library type) crosses it.
 *
 * Linkage. Every function is exported undecorated from ROVodiVur.dll and libROVodiVur.so and
 * uses the calling convention ROVODIVUR_CALL, which is cdecl (__cdecl on Windows, the
 * platform's C convention elsewhere). Callbacks handed to the library use it too.
 *
 * Handles. Every object is an opaque handle that the library creates (...Create) and destroys
 * (...Destroy); the caller never sees a layout. Each handle carries a kind tag that every
 * function checks: a handle of the wrong kind (a dictionary where a message is expected) or
 * one already destroyed is refused with ROVODIVUR_E_HANDLE rather than used. Destroying a
 * null handle does nothing and returns ROVODIVUR_OK. A handle that is bound to another one
 * (a message to its dictionary and cache) does not own it: the other one must outlive it.
 *
 * Status. Every function returns ROVODIVUR_OK (0) or one of the negative ROVODIVUR_E_ codes.
 * A failed call leaves its outputs as documented (usually unchanged, output texts emptied).
 * ROVodiVurLastError gives the text of the last failure on a handle and the byte offset where
 * one applies; calls refused before a handle was known (a null or wrong handle, a creation,
 * the codecs) record their failure for the calling thread instead (ask with a null handle).
 * Calls that only read a dictionary (lookups, saving an image) record their failures for the
 * calling thread, not on the dictionary, since several threads may read it at once.
 *
 * Buffers. Every buffer comes with its size in bytes. An output text goes into a caller
 * buffer with a NUL: when it does not fit, the call returns ROVODIVUR_E_BUFFER_TOO_SMALL,
 * the buffer holds an empty text (when its size is at least 1) and *pnNeeded the size that
 * would fit (text and NUL); on success *pnNeeded is the size used. Binary outputs work alike
 * with *pnLen. Some outputs are library-owned views instead: each states the call until
 * which it stays valid. A null pointer with a non-zero size, a size the object cannot hold
 * (message buffers and received texts beyond 32 bits, values beyond 65535 bytes) and a
 * region that would wrap the address space are refused with ROVODIVUR_E_ARGUMENT; a size
 * larger than the memory really there cannot be detected and must not be passed.
 *
 * Threads. As for the classes: a dictionary is filled on one thread and may then be read
 * (its lookups) by several at once; a message, package, cache or cookies handle is used by
 * one thread at a time, and so is the dictionary or cache it is bound to while it writes.
 * The codecs are reentrant. The field key, the hooks and the version text are process-wide
 * and are set at start-up. */
#ifndef ROVODIVUR_C_H
#define ROVODIVUR_C_H

#include <stddef.h>
#include <stdint.h>

#include "ROVodiVurExport.h"

#if defined(_WIN32) || defined(__CYGWIN__)
#define ROVODIVUR_CALL __cdecl
#else
#define ROVODIVUR_CALL
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* ---- Status codes ---- */
#define ROVODIVUR_OK 0
#define ROVODIVUR_E_NULL (-1)             /* a required handle or pointer is null */
#define ROVODIVUR_E_HANDLE (-2)           /* a handle of another kind, or destroyed */
#define ROVODIVUR_E_ARGUMENT (-3)         /* an argument outside its range, a size that lies */
#define ROVODIVUR_E_BUFFER_TOO_SMALL (-4) /* the output does not fit; the needed size is given */
#define ROVODIVUR_E_NO_MEMORY (-5)        /* memory could not be had */
#define ROVODIVUR_E_FAILED (-6)           /* the object refused; see its fatal and common codes */
#define ROVODIVUR_E_NOT_FOUND (-7)        /* no such field, structure, line or value */
#define ROVODIVUR_E_STATE (-8)            /* not possible now (nothing bound, wrong role) */
#define ROVODIVUR_E_FORMAT (-9)           /* malformed bytes: image, XML, code text */
#define ROVODIVUR_E_FATAL (-10)           /* the message holds a sticky fatal error */

/* ---- Value flags (a bit set) ---- */
#define ROVODIVUR_VALUE_SECRET 0x01u /* encrypted with the field key (text: and Base64) */
#define ROVODIVUR_VALUE_BASE64 0x02u /* binary values only: Base64 on the wire */
#define ROVODIVUR_VALUE_4X 0x04u     /* text values only: the 4X digit code on the wire */

/* ---- Texts of the return line / summary (ROVodiVurMsgReturnText, ROVodiVurPkgReturnText) */
#define ROVODIVUR_RETURN_ERRMSG 0
#define ROVODIVUR_RETURN_COOKIES 1
#define ROVODIVUR_RETURN_NEXTPAGE 2 /* IX: with its leading "P" */

/* ---- IX package format word and modes (as the C++ IX_ constants) ---- */
#define ROVODIVUR_PKG_VER_MASK 0x000Fu
#define ROVODIVUR_PKG_TYPE_MASK 0x00F0u
#define ROVODIVUR_PKG_OPT_MASK 0xFF00u
#define ROVODIVUR_PKG_REQ 0x0010u
#define ROVODIVUR_PKG_ACK 0x0020u
#define ROVODIVUR_PKG_RS 0x0030u
#define ROVODIVUR_OPT_RESERVED 0x0100u
#define ROVODIVUR_OPT_KEYS 0x0200u
#define ROVODIVUR_OPT_FIELDINFO 0x0400u
#define ROVODIVUR_OPT_NOSTRUCT 0x0800u
#define ROVODIVUR_MODE_NAKED 0u
#define ROVODIVUR_MODE_READ 1u
#define ROVODIVUR_MODE_WRITE 2u

/* ---- Handles ---- */
typedef struct ROVodiVurDict ROVodiVurDict;       /* legacy dictionary (CKzDict2) */
typedef struct ROVodiVurIXDict ROVodiVurIXDict;   /* IX dictionary (CIXDict) */
typedef struct ROVodiVurMsg ROVodiVurMsg;         /* legacy message (CZuVezaon) */
typedef struct ROVodiVurPkg ROVodiVurPkg;         /* IX package (CIXCommon) */
typedef struct ROVodiVurCache ROVodiVurCache;     /* cache fields of a login (CKzCache) */
typedef struct ROVodiVurCookies ROVodiVurCookies; /* cookie text builder (CKzCookies) */

/* ---- Records ----
 * Laid out without any padding (every member at a multiple of its size), so every compiler
 * and packing gives the same layout. The first member is the record's version: the caller
 * sets it to the size of the record it knows; the library fills only what that size holds
 * and refuses a size below the first version (ROVODIVUR_E_ARGUMENT). */
typedef struct ROVodiVurFieldInfo {
    uint32_t cbSize;    /* in: sizeof(ROVodiVurFieldInfo); version 1 is 40 bytes */
    uint16_t wFieldID;  /* the field's ID */
    uint16_t wStructID; /* IX: the owner of a structure-local field, else 0 */
    uint8_t cType;      /* type code of the dictionary source */
    uint8_t cAlign;     /* alignment code for display */
    uint16_t wWidth;    /* display width */
    uint8_t cHidden;    /* non-zero: hidden from display */
    uint8_t cCache;     /* non-zero: a cache field */
    uint8_t abReserved[2];
    char szDesc[24]; /* caption, data code page, NUL-terminated (at most 20 bytes) */
} ROVodiVurFieldInfo;

/* One reference of an IX structure to a field, 6 bytes. */
typedef struct ROVodiVurFieldRef {
    uint16_t wStructID; /* 0: the global field; else the owner of a local field */
    uint16_t wFieldID;
    uint16_t wAliasID; /* ID shown instead of the field ID, 0 for none */
} ROVodiVurFieldRef;

/* ==== Status, errors, version ==== */

/* A short English name of a status code ("ROVODIVUR_E_NULL: ..."), static text. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurStatusText(int nStatus, const char** ppszText);
/* The last failure recorded on hAny (any handle kind; null: the calling thread's handle-less
 * failures). *pnStatus its status (0 when none), *ppszText its text (a view valid until the
 * next call with that handle, or for null until the thread's next handle-less call; "" when
 * none), *pnOffset the byte offset in the input it concerns, or -1. Each output may be null. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurLastError(const void* hAny, int* pnStatus,
                                                    const char** ppszText, int64_t* pnOffset);
/* The interface version text ("3.00"). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurVersionText(char* pszBuf, size_t nSize,
                                                      size_t* pnNeeded);

/* ==== Frame: field key, trace, message boxes ==== */

/* Keys both field ciphers with nLen bytes (1 to 65535; the key schedule reads at most 72).
 * Until a key is set, secret values are refused when written and absent when read. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurFieldKeySet(const void* pKey, size_t nLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurFieldKeyClear(void);
/* Sends one text to the trace output (no formatting; at most 4095 bytes are kept). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurTraceText(const char* pszText);
/* Trace output without a redirected stream goes to this hook (null: the default, stderr).
 * *ppfnPrevious (may be null) receives the hook before. */
typedef void(ROVODIVUR_CALL* ROVodiVurTraceFn)(const char* pszText);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurTraceHookSet(ROVodiVurTraceFn pfn,
                                                       ROVodiVurTraceFn* ppfnPrevious);
/* Every message box of the library goes through this hook (null: the default, one line on
 * stderr and 1). It returns the box result. */
typedef int(ROVODIVUR_CALL* ROVodiVurMessageBoxFn)(void* hOwner, const char* pszText,
                                                    const char* pszCaption, unsigned int uType);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMessageBoxHookSet(ROVodiVurMessageBoxFn pfn,
                                                            ROVodiVurMessageBoxFn* ppfnPrevious);

/* ==== Value codecs (reentrant; failures recorded for the calling thread) ==== */

/* Escaping of a value; the output is a NUL-terminated text. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurEscapeEncode(const void* pSrc, size_t nSrcLen,
                                                       char* pszDst, size_t nDstSize,
                                                       size_t* pnNeeded);
/* ROVODIVUR_E_FORMAT for an invalid escape. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurEscapeDecode(const char* pSrc, size_t nSrcLen,
                                                       void* pDst, size_t nDstSize,
                                                       size_t* pnLen);
/* 4X: three digits per byte of the NUL-terminated source (at most 21844 bytes). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVur4XEncode(const char* pszSrc, char* pszDst,
                                                   size_t nDstSize, size_t* pnNeeded);
/* Decoding stops at an incomplete or non-digit group, as the message readers do. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVur4XDecode(const char* pszSrc, char* pszDst,
                                                   size_t nDstSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBase64Encode(const void* pSrc, size_t nSrcLen,
                                                       char* pszDst, size_t nDstSize,
                                                       size_t* pnNeeded);
/* ROVODIVUR_E_FORMAT for malformed text. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBase64Decode(const char* pSrc, size_t nSrcLen,
                                                       void* pDst, size_t nDstSize,
                                                       size_t* pnLen);
/* GBK (936) <-> Big5 (950); a character the target lacks becomes "?". NUL-terminated out. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurGbkToBig5(const char* pSrc, size_t nSrcLen,
                                                    char* pszDst, size_t nDstSize,
                                                    size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurBig5ToGbk(const char* pSrc, size_t nSrcLen,
                                                    char* pszDst, size_t nDstSize,
                                                    size_t* pnNeeded);

/* ==== Legacy dictionary ====
 * Loading replaces the whole content; a failed load leaves the dictionary empty (as the class
 * does). Lookups consult the loaded field mapper first. */

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictCreate(uint16_t wVersion, uint16_t wBuildNo,
                                                     ROVodiVurDict** ppDict);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictDestroy(ROVodiVurDict* hDict);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadXmlFile(ROVodiVurDict* hDict,
                                                          const char* pszPath);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadXml(ROVodiVurDict* hDict, const void* pXml,
                                                      size_t nLen);
/* A binary image; *pnUsed (may be null) the bytes it took. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadImage(ROVodiVurDict* hDict, const void* pImage,
                                                        size_t nLen, size_t* pnUsed);
/* The whole binary image; pBuf may be null with nSize 0 to ask for the size. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictSaveImage(const ROVodiVurDict* hDict, void* pBuf,
                                                        size_t nSize, size_t* pnNeeded);
/* A mapper XML file (null path: empties the mapper), enabled when bEnable is non-zero. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictLoadMapper(ROVodiVurDict* hDict,
                                                         const char* pszPath, int bEnable);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictVersion(const ROVodiVurDict* hDict,
                                                      uint16_t* pwVersion, uint16_t* pwBuildNo);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictSetCodePages(ROVodiVurDict* hDict, uint32_t uData,
                                                           uint32_t uUser);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictCodePages(const ROVodiVurDict* hDict,
                                                        uint32_t* puData, uint32_t* puUser);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictFieldInfo(const ROVodiVurDict* hDict,
                                                        uint16_t wFieldID,
                                                        ROVodiVurFieldInfo* pInfo);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructCount(const ROVodiVurDict* hDict,
                                                          size_t* pnCount);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructIDAt(const ROVodiVurDict* hDict,
                                                         size_t nIndex, uint16_t* pwStructID);
/* The field IDs of a structure in order; *pnCount the number (also when the array is too
 * small, ROVODIVUR_E_BUFFER_TOO_SMALL). pwFieldIDs may be null with nMax 0. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurDictStructFields(const ROVodiVurDict* hDict,
                                                           uint16_t wStructID,
                                                           uint16_t* pwFieldIDs, size_t nMax,
                                                           size_t* pnCount);

/* ==== IX dictionary ==== */

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictCreate(uint16_t wVersion, uint16_t wBuildNo,
                                                       ROVodiVurIXDict** ppDict);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictDestroy(ROVodiVurIXDict* hDict);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadXmlFile(ROVodiVurIXDict* hDict,
                                                            const char* pszPath);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadXml(ROVodiVurIXDict* hDict, const void* pXml,
                                                        size_t nLen);
/* bNoFormatWord: the image starts without its format word (the oldest form). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadImage(ROVodiVurIXDict* hDict,
                                                          const void* pImage, size_t nLen,
                                                          int bNoFormatWord, size_t* pnUsed);
/* The image in format wFormat (its low 4 bits the image version). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictSaveImage(const ROVodiVurIXDict* hDict,
                                                          uint16_t wFormat, void* pBuf,
                                                          size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictLoadMapper(ROVodiVurIXDict* hDict,
                                                           const char* pszPath, int bActivate);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictVersion(const ROVodiVurIXDict* hDict,
                                                        uint16_t* pwVersion,
                                                        uint16_t* pwBuildNo);
/* The dictionary format word (its low 4 bits the dictionary version) and the core version. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictFormat(const ROVodiVurIXDict* hDict,
                                                       uint16_t* pwFormat, uint16_t* pwCoreVer);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictSetCodePages(ROVodiVurIXDict* hDict,
                                                             uint32_t uData, uint32_t uUser);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictCodePages(const ROVodiVurIXDict* hDict,
                                                          uint32_t* puData, uint32_t* puUser);
/* By the IX key (structure 0 for a global field), through the active mapper when
 * bUseMapper is non-zero. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictFieldInfo(const ROVodiVurIXDict* hDict,
                                                          uint16_t wStructID, uint16_t wFieldID,
                                                          int bUseMapper,
                                                          ROVodiVurFieldInfo* pInfo);
/* The built-in structures. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructCount(const ROVodiVurIXDict* hDict,
                                                            size_t* pnCount);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructIDAt(const ROVodiVurIXDict* hDict,
                                                           size_t nIndex, uint16_t* pwStructID);
/* A structure's references (at most 128 are reported), through the mapper when asked. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurIXDictStructFields(const ROVodiVurIXDict* hDict,
                                                             uint16_t wStructID, int bUseMapper,
                                                             ROVodiVurFieldRef* pRefs,
                                                             size_t nMax, size_t* pnCount);

/* ==== Cache and cookies ==== */

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheCreate(ROVodiVurCache** ppCache);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheDestroy(ROVodiVurCache* hCache);
/* Stores a copy of nLen bytes (at most 65535) for the field, replacing its value. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheSet(ROVodiVurCache* hCache, uint16_t wFieldID,
                                                   const void* pData, size_t nLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheGet(const ROVodiVurCache* hCache,
                                                   uint16_t wFieldID, void* pOut, size_t nSize,
                                                   size_t* pnLen);
/* The stored field IDs in storing order; *pnCount as for ROVodiVurDictStructFields. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCacheFieldIDs(const ROVodiVurCache* hCache,
                                                        uint16_t* pwFieldIDs, size_t nMax,
                                                        size_t* pnCount);

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesCreate(ROVodiVurCookies** ppCookies);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesDestroy(ROVodiVurCookies* hCookies);
/* Appends "id=value" ("&" between pairs); ROVODIVUR_E_FAILED when the text (at most 2047
 * bytes) would overflow, the text unchanged. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesAdd(ROVodiVurCookies* hCookies,
                                                     uint16_t wFieldID, const char* pszValue);
/* The text, a view valid until the next ROVodiVurCookiesAdd or ROVodiVurCookiesDestroy. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurCookiesText(const ROVodiVurCookies* hCookies,
                                                      const char** ppszText, size_t* pnLen);

/* ==== Legacy message ====
 * A message handle is bound to a dictionary and optionally a cache, then to one buffer at a
 * time: a caller buffer (it must outlive the binding) or a growing buffer the library owns.
 * Results follow the class: a refused write returns ROVODIVUR_E_FAILED; once a fatal error is
 * recorded every later write returns ROVODIVUR_E_FATAL until the message is bound again or
 * reset; ROVodiVurMsgErrors gives the fatal and common codes. Values are at most 65535 bytes.
 * Reads address the current line: line 1 after binding received bytes, the first content
 * line of an answer (line 0 is its return line); a request has no return line, and its
 * reader moves to line 0 first (ROVodiVurMsgMoveToLine). */

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgCreate(ROVodiVurDict* hDict, ROVodiVurCache* hCache,
                                                    ROVodiVurMsg** ppMsg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgDestroy(ROVodiVurMsg* hMsg);
/* Starts writing structure wStructID (a request or an answer) into pBuf of nSize bytes, or,
 * with pBuf null, into a library-owned buffer that grows as needed (nSize its first size, 0
 * for a default). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgWrite(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                   void* pBuf, size_t nSize);
/* Binds received bytes (the text, its NUL and any attachment behind it): copied into a
 * library-owned buffer, so pBytes need not outlive the call. ReadInPlace reads the caller's
 * buffer itself, which must stay unchanged while it is bound. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgRead(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                  const void* pBytes, size_t nLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReadInPlace(ROVodiVurMsg* hMsg, uint16_t wStructID,
                                                         void* pBytes, size_t nLen);
/* Empties the text being written and clears its errors. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReset(ROVodiVurMsg* hMsg);
/* The fatal (sticky) and common error codes of the class. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgErrors(const ROVodiVurMsg* hMsg, uint32_t* pdwFatal,
                                                    uint32_t* pdwCommon);
/* The message bytes (text, NUL, attachment): a view valid until the next call that writes,
 * binds, resets or destroys this message. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgBytes(const ROVodiVurMsg* hMsg,
                                                   const void** ppBytes, size_t* pnLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFieldCount(const ROVodiVurMsg* hMsg,
                                                        size_t* pnCount);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFieldIDAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       uint16_t* pwFieldID);

/* Writing. Add appends the next value of the line in the structure's order; Set places the
 * value of a field into the current line. Text flags: SECRET or 4X; binary flags: SECRET
 * and/or BASE64. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddText(ROVodiVurMsg* hMsg, const char* pszValue,
                                                     unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddBinary(ROVodiVurMsg* hMsg, const void* pData,
                                                       size_t nLen, unsigned int uFlags);
/* Typed values take the range of the platform's long (32 bits on Windows): a value outside
 * it is refused with ROVODIVUR_E_ARGUMENT. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddLong(ROVodiVurMsg* hMsg, int64_t nValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddFlag(ROVodiVurMsg* hMsg, uint8_t cValue);
/* The whole of hInner as three values (structure, field list, text). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAddNested(ROVodiVurMsg* hMsg,
                                                       const ROVodiVurMsg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetText(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     const char* pszValue, unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetBinary(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                       const void* pData, size_t nLen,
                                                       unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetLong(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     int64_t nValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetFlag(ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     uint8_t cValue);
/* Ends the current line. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgEndLine(ROVodiVurMsg* hMsg);
/* Fills the line's cache fields, from the bound cache (pItems null) or from a cache item
 * list of nLen bytes, then ends it. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgEndLineWithCache(ROVodiVurMsg* hMsg,
                                                              const void* pItems, size_t nLen);
/* The return line of an answer: return number, message, total; optionally the cookie text
 * (nCookiesLen bytes), the next-page mark and an attachment (at most 65535 bytes). Null texts
 * are empty. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetReturn(ROVodiVurMsg* hMsg, int64_t nRetNo,
                                                       const char* pszErrmsg, int64_t nTotal,
                                                       const char* pszCookies,
                                                       size_t nCookiesLen,
                                                       const char* pszNextPageId,
                                                       const void* pAttach, size_t nAttachLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgSetReturnCookies(ROVodiVurMsg* hMsg, int64_t nRetNo,
                                                              const char* pszErrmsg,
                                                              int64_t nTotal,
                                                              const ROVodiVurCookies* hCookies,
                                                              const char* pszNextPageId);
/* Puts an attachment behind the text's NUL and ends the record. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAttach(ROVodiVurMsg* hMsg, const void* pData,
                                                    size_t nLen);

/* Reading. The return number and total (the class's values: -1 and 0 without a return line). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReturn(const ROVodiVurMsg* hMsg, int64_t* pnRetNo,
                                                    int64_t* pnTotal);
/* nWhich: ROVODIVUR_RETURN_ERRMSG, _COOKIES or _NEXTPAGE. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReturnText(const ROVodiVurMsg* hMsg, int nWhich,
                                                        char* pszBuf, size_t nSize,
                                                        size_t* pnNeeded);
/* The lines after line 0 (of an answer: its content lines). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgLineCount(const ROVodiVurMsg* hMsg,
                                                       size_t* pnCount);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgMoveToLine(ROVodiVurMsg* hMsg, size_t nLine);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgMoveNext(ROVodiVurMsg* hMsg);
/* Values of the current line by field ID or by index; ROVODIVUR_E_NOT_FOUND when absent. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetText(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     unsigned int uFlags, char* pszBuf,
                                                     size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetTextAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       unsigned int uFlags, char* pszBuf,
                                                       size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetBinary(const ROVodiVurMsg* hMsg,
                                                       uint16_t wFieldID, unsigned int uFlags,
                                                       void* pOut, size_t nSize, size_t* pnLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetBinaryAt(const ROVodiVurMsg* hMsg,
                                                         uint16_t nIndex, unsigned int uFlags,
                                                         void* pOut, size_t nSize,
                                                         size_t* pnLen);
/* The class's number and flag readers, whose results say themselves what they found. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetLong(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     int64_t* pnValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetLongAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       int64_t* pnValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetFlag(const ROVodiVurMsg* hMsg, uint16_t wFieldID,
                                                     uint8_t* pcValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgGetFlagAt(const ROVodiVurMsg* hMsg, uint16_t nIndex,
                                                       uint8_t* pcValue);
/* Binds hInner to a library-owned copy of the nested message in the current line (hInner's
 * dictionary must present its structure with the same fields). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgReadNested(const ROVodiVurMsg* hMsg,
                                                        ROVodiVurMsg* hInner);
/* The attachment of a received message: a view valid while the bytes stay bound. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgAttachment(const ROVodiVurMsg* hMsg,
                                                        const void** ppData, size_t* pnLen);

/* Cache fields and cookies. From a received answer into the bound cache (pItems null) or
 * into a cache item list of nSize bytes (*pnUsed its used length, in and out). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgExtractCache(ROVodiVurMsg* hMsg, void* pItems,
                                                          size_t nSize, size_t* pnUsed);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgExtractCookies(ROVodiVurMsg* hMsg, void* pItems,
                                                            size_t nSize, size_t* pnUsed);
/* Into the request being written, from the bound cache (pItems null) or an item list. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurMsgFillCache(ROVodiVurMsg* hMsg, const void* pItems,
                                                       size_t nLen);

/* ==== IX package ====
 * Bound as the legacy message is. The roles: node write (a request; version 1 when the
 * dictionary knows every field, else version 2 with a field tag), host read (a received
 * request), host write (an answer in the format word asked for, usually the request's),
 * node read (a received answer). ROVodiVurPkgCreateAs takes the mode and format word itself
 * and reads a caller buffer in place. Errors, views and flags as for the legacy message. */

ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCreate(ROVodiVurIXDict* hDict,
                                                    ROVodiVurCache* hCache,
                                                    ROVodiVurPkg** ppPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgDestroy(ROVodiVurPkg* hPkg);
/* A raw cache buffer (a cache item list of nSize bytes, nUsed of them used) beside or instead
 * of the cache object; pBuf null unbinds it. It must outlive the binding. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetCacheBuffer(ROVodiVurPkg* hPkg, void* pBuf,
                                                            size_t nSize, size_t nUsed);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCacheBufferUsed(const ROVodiVurPkg* hPkg,
                                                             size_t* pnUsed);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgNodeWrite(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                       void* pBuf, size_t nSize);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgHostRead(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      const void* pBytes, size_t nLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgHostWrite(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                       void* pBuf, size_t nSize,
                                                       uint32_t dwPkgFormat, int bKeepStruct);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgNodeRead(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      const void* pBytes, size_t nLen);
/* Any mode (ROVODIVUR_MODE_*) and format word. Reading modes read pBuf in place (nUsed bytes
 * received: text and NUL); the write mode writes into pBuf, or with pBuf null into a growing
 * library-owned buffer of first size nSize. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgCreateAs(ROVodiVurPkg* hPkg, uint16_t wStructID,
                                                      uint32_t dwMode, uint32_t dwPkgFormat,
                                                      void* pBuf, size_t nUsed, size_t nSize);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReset(ROVodiVurPkg* hPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFormat(const ROVodiVurPkg* hPkg,
                                                    uint32_t* pdwPkgFormat, uint32_t* pdwMode);
/* Replaces the option bits under dwMask by those of dwOpts. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgModifyOptions(ROVodiVurPkg* hPkg, uint32_t dwOpts,
                                                           uint32_t dwMask);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgErrors(const ROVodiVurPkg* hPkg, uint32_t* pdwFatal,
                                                    uint32_t* pdwCommon);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgBytes(const ROVodiVurPkg* hPkg,
                                                   const void** ppBytes, size_t* pnLen);

/* The field table. AddField declares a field while writing (key and alias may be null/0). */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddField(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                      const char* pszKey, uint16_t wAliasID);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddFieldInfo(ROVodiVurPkg* hPkg,
                                                          const ROVodiVurFieldInfo* pInfo,
                                                          const char* pszKey, uint16_t wAliasID);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldCount(const ROVodiVurPkg* hPkg,
                                                        size_t* pnCount);
/* The field at an external index: its ID, the ID shown (alias or ID) and its key (a view
 * valid until the package is bound again or destroyed; "" for none). Outputs may be null. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldAt(const ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                     uint16_t* pwFieldID, uint16_t* pwShownID,
                                                     const char** ppszKey);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFieldInfoAt(const ROVodiVurPkg* hPkg,
                                                         uint16_t nIndex,
                                                         ROVodiVurFieldInfo* pInfo);

/* Writing an answer: values in physical order. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddText(ROVodiVurPkg* hPkg, const char* pszValue,
                                                     unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddBinary(ROVodiVurPkg* hPkg, const void* pData,
                                                       size_t nLen, unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddLong(ROVodiVurPkg* hPkg, int64_t nValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddFlag(ROVodiVurPkg* hPkg, uint8_t cValue);
/* bTextOnly: the inner text alone instead of the three-field form. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAddNested(ROVodiVurPkg* hPkg,
                                                       const ROVodiVurPkg* hInner,
                                                       int bTextOnly);
/* Writing a request: by field ID or by key. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetText(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     const char* pszValue, unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetBinary(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       const void* pData, size_t nLen,
                                                       unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetLong(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     int64_t nValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetFlag(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     uint8_t cValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetNested(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       const ROVodiVurPkg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetTextByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          const char* pszValue,
                                                          unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetBinaryByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            const void* pData, size_t nLen,
                                                            unsigned int uFlags);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetLongByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          int64_t nValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetFlagByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          uint8_t cValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetNestedByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            const ROVodiVurPkg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgEndLine(ROVodiVurPkg* hPkg);
/* Finishes a request: the header lines of version 2 in front; Attach also puts an attachment
 * behind the text's NUL. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgEndRecord(ROVodiVurPkg* hPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAttach(ROVodiVurPkg* hPkg, const void* pData,
                                                    size_t nLen);
/* Finishes an answer with its summary, as ROVodiVurMsgSetReturn. A package with a fatal error
 * recorded becomes the error answer and the call returns ROVODIVUR_E_FATAL. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetReturn(ROVodiVurPkg* hPkg, int64_t nRetNo,
                                                       const char* pszErrmsg, int64_t nTotal,
                                                       const char* pszCookies,
                                                       size_t nCookiesLen,
                                                       const char* pszNextPageId,
                                                       const void* pAttach, size_t nAttachLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSetReturnCookies(ROVodiVurPkg* hPkg, int64_t nRetNo,
                                                              const char* pszErrmsg,
                                                              int64_t nTotal,
                                                              const ROVodiVurCookies* hCookies,
                                                              const char* pszNextPageId);

/* Reading: the summary, the content lines (from 1), values by external index, ID or key. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReturn(ROVodiVurPkg* hPkg, int64_t* pnRetNo,
                                                    int64_t* pnTotal);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReturnText(ROVodiVurPkg* hPkg, int nWhich,
                                                        char* pszBuf, size_t nSize,
                                                        size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgLineCount(const ROVodiVurPkg* hPkg,
                                                       size_t* pnCount);
/* *pbMore non-zero while the current line lies in the content. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgMore(const ROVodiVurPkg* hPkg, int* pbMore);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgMoveToLine(ROVodiVurPkg* hPkg, size_t nLine);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgMoveNext(ROVodiVurPkg* hPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetText(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     unsigned int uFlags, char* pszBuf,
                                                     size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetTextAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       unsigned int uFlags, char* pszBuf,
                                                       size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetTextByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          unsigned int uFlags, char* pszBuf,
                                                          size_t nSize, size_t* pnNeeded);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinary(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                       unsigned int uFlags, void* pOut,
                                                       size_t nSize, size_t* pnLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinaryAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                         unsigned int uFlags, void* pOut,
                                                         size_t nSize, size_t* pnLen);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetBinaryByKey(ROVodiVurPkg* hPkg,
                                                            const char* pszKey,
                                                            unsigned int uFlags, void* pOut,
                                                            size_t nSize, size_t* pnLen);
/* The class's readers: -1 (number) and 255 (flag) when the value cannot be read. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLong(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     int64_t* pnValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLongAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       int64_t* pnValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetLongByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          int64_t* pnValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlag(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                     uint8_t* pcValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlagAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                       uint8_t* pcValue);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgGetFlagByKey(ROVodiVurPkg* hPkg, const char* pszKey,
                                                          uint8_t* pcValue);
/* Binds hInner to a library-owned copy of a nested package (index 0xFFFF, field ID 0 or
 * 1242 read the three-field form), read as structure wStructID; bCopyEnv gives hInner this
 * package's dictionary and cache. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNested(ROVodiVurPkg* hPkg, uint16_t wFieldID,
                                                        uint16_t wStructID, int bCopyEnv,
                                                        ROVodiVurPkg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNestedAt(ROVodiVurPkg* hPkg, uint16_t nIndex,
                                                          uint16_t wStructID, int bCopyEnv,
                                                          ROVodiVurPkg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgReadNestedByKey(ROVodiVurPkg* hPkg,
                                                             const char* pszKey,
                                                             uint16_t wStructID, int bCopyEnv,
                                                             ROVodiVurPkg* hInner);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgAttachment(const ROVodiVurPkg* hPkg,
                                                        const void** ppData, size_t* pnLen);
/* From a received answer: the current line's cache fields, the summary's cookies (into the
 * bound cache and raw cache buffer); into a request being written: every stored item. */
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSaveCache(ROVodiVurPkg* hPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgSaveCookies(ROVodiVurPkg* hPkg);
ROVODIVUR_API int ROVODIVUR_CALL ROVodiVurPkgFillCache(ROVodiVurPkg* hPkg);

#ifdef __cplusplus
}  /* extern "C" */
#endif

#endif /* ROVODIVUR_C_H */
