// The fixed texts that both message generations write into an error answer. They are GBK
// bytes, compared byte for byte by the peers, so they are spelled as byte escapes here and
// nowhere else.
//
//   FatalErrorText(code)      the message text of the error answer for a fatal error code
//                             (codes 1 to 8; every other code, 602 and 0 included, gives the
//                             "other fatal error" text)
//   kLegacyErrmsgEscapeFailed the message of a legacy return line whose caller text could not
//                             be escaped
//   kIXErrmsgEscapeFailed     the same for an IX return summary
#ifndef ROVODIVUR_WIRE_ERRORTEXTS_H
#define ROVODIVUR_WIRE_ERRORTEXTS_H

namespace rovodivur {

// Fatal error codes shared by CZuVezaon and CIXCommon.
enum FatalErrorCode : unsigned long {
    kFatalNone = 0,
    kFatalBufferOverflow = 1,
    kFatalEncrypt = 2,
    kFatalBase64 = 3,
    kFatalEscape = 4,
    kFatalWorkArea = 5,
    kFatalValueTooLong = 6,
    kFatalReturnOverflow = 7,
    kFatalAttachOverflow = 8,
    kFatalException = 602,
};

// Common (non-blocking) error codes.
enum CommonErrorCode : unsigned long {
    kCommonNone = 0,
    kCommonFieldNotInStruct = 600,
    kCommonValueNotFound = 601,
    kCommonNoOutputArea = 603,
    kCommonNotAllowedInMode = 604,
};

// "数据字典缓冲区溢出!" dictionary buffer overflow
constexpr char kTextBufferOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBB\xBA\xB3\xE5\xC7\xF8\xD2\xE7\xB3\xF6!";
// "数据字典加密失败!" dictionary encryption failed
constexpr char kTextEncrypt[] = "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xBC\xD3\xC3\xDC\xCA\xA7\xB0\xDC!";
// "数据字典BASE64编码错误!" dictionary Base64 encoding error
constexpr char kTextBase64[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4"
    "BASE64\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!";
// "数据字典转义字编码错误!" dictionary escape encoding error
constexpr char kTextEscape[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xD7\xAA\xD2\xE5\xD7\xD6\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!";
// "数据字典堆栈溢出!" dictionary stack overflow (no working area)
constexpr char kTextWorkArea[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB6\xD1\xD5\xBB\xD2\xE7\xB3\xF6!";
// "数据字典插入过长数据!" dictionary over-long data inserted
constexpr char kTextValueTooLong[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB2\xE5\xC8\xEB\xB9\xFD\xB3\xA4\xCA\xFD\xBE\xDD!";
// "数据字典返回信息溢出!" dictionary return information overflow
constexpr char kTextReturnOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xD0\xC5\xCF\xA2\xD2\xE7\xB3\xF6!";
// "数据字典返回附件溢出!" dictionary return attachment overflow
constexpr char kTextAttachOverflow[] =
    "\xCA\xFD\xBE\xDD\xD7\xD6\xB5\xE4\xB7\xB5\xBB\xD8\xB8\xBD\xBC\xFE\xD2\xE7\xB3\xF6!";
// "其他致命错误!" other fatal error
constexpr char kTextOtherFatal[] = "\xC6\xE4\xCB\xFB\xD6\xC2\xC3\xFC\xB4\xED\xCE\xF3!";

// "ZUVEZAON,ERRINFO转义编码错误!" the legacy caller's error message could not be escaped
constexpr char kLegacyErrmsgEscapeFailed[] =
    "ZUVEZAON,ERRINFO\xD7\xAA\xD2\xE5\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!";
// "IXCOMMON,ERRINFO转义编码错误!" the IX caller's error message could not be escaped
constexpr char kIXErrmsgEscapeFailed[] =
    "IXCOMMON,ERRINFO\xD7\xAA\xD2\xE5\xB1\xE0\xC2\xEB\xB4\xED\xCE\xF3!";

inline const char* FatalErrorText(unsigned long dwCode) {
    switch (dwCode) {
        case kFatalBufferOverflow:
            return kTextBufferOverflow;
        case kFatalEncrypt:
            return kTextEncrypt;
        case kFatalBase64:
            return kTextBase64;
        case kFatalEscape:
            return kTextEscape;
        case kFatalWorkArea:
            return kTextWorkArea;
        case kFatalValueTooLong:
            return kTextValueTooLong;
        case kFatalReturnOverflow:
            return kTextReturnOverflow;
        case kFatalAttachOverflow:
            return kTextAttachOverflow;
        default:
            return kTextOtherFatal;
    }
}

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_ERRORTEXTS_H
