// Decoding a received legacy message (CZuVezaon) or IX package (CIXCommon) into what a
// support engineer wants to see: the return line or summary, the fields, one row of values
// per record, the attachment size and the cookies. Values are read through the library's
// own readers; a value that has the shape of an encrypted field (Base64 of whole 8-byte
// blocks) is shown as <secret> unless a key was given and decrypts it.
#ifndef ROVODIVUR_TOOL_MESSAGE_H
#define ROVODIVUR_TOOL_MESSAGE_H

#include <string>
#include <vector>

#include "Json.h"
#include "ROVodiVur.h"

namespace tool {

struct MsgColumn {
    unsigned id = 0;
    std::string key;          // IX packages with keys
    std::string description;  // readable UTF-8
};

struct MsgValue {
    std::string text;  // readable UTF-8
    bool absent = false;
    bool secret = false;  // an encrypted value; text is "<secret>" unless it was decrypted
};

struct DecodedMessage {
    bool ix = false;
    std::string role;  // "request", "answer" or "RS package"
    unsigned structId = 0;
    unsigned long pkgFormat = 0;  // IX only
    bool hasReturn = false;
    long returnNo = 0, total = 0;
    std::string errmsg, cookies, nextPage;
    std::vector<MsgColumn> columns;
    std::vector<std::vector<MsgValue>> records;
    bool hasAttachment = false;
    unsigned long attachmentSize = 0;
    std::vector<std::string> notes;  // things that decode but look wrong
};

struct DecodeSettings {
    unsigned codePage = 936;  // of the values as the dictionary hands them out
    bool haveKey = false;     // the field key of the writer is set
    std::string what;         // the input's name for error messages
};

// One FIELD=VALUE of a request, resolved against the dictionary.
struct Assignment {
    std::string field;      // as given; for an IX key in the user code page
    std::string value;      // in the dictionary's user code page
    unsigned short id = 0;  // 0: addressed by key (IX)
    bool secret = false;
};

// Requests are built in a buffer of this size; a request that does not fit is refused.
constexpr std::size_t kRequestBuffer = 1 << 20;

// The request's bytes (text, NUL); ToolError when the library refuses a value.
std::string EncodeLegacy(CKzDict2& dict, unsigned short structId,
                         const std::vector<Assignment>& list);
// pkgVersion 0: the library's choice, or version 2 when a field is addressed by key.
std::string EncodeIx(CIXDict& dict, unsigned short structId, unsigned pkgVersion,
                     const std::vector<Assignment>& list);

// ToolError when the bytes are not a message of that structure.
DecodedMessage DecodeLegacy(CKzDict2& dict, unsigned short structId, std::string bytes,
                            const DecodeSettings& s);
// structId 0: the package's own header names it (version 2); required for version 1.
DecodedMessage DecodeIx(CIXDict& dict, unsigned short structId, std::string bytes,
                        const DecodeSettings& s);

std::string RenderMessageTables(const DecodedMessage& m);
void WriteMessageJson(JsonWriter& w, const DecodedMessage& m);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_MESSAGE_H
