// Decoding a received legacy message (CZuVezaon) or IX package (CIXCommon) into plain values:
// the return line or summary, the fields, one row of values per record, the attachment and the
// cookies; and encoding a request or an answer from values. Values are read and written
// through the library's own readers and writers. Every text here is bytes as the dictionary
// hands them out (its user code page); nothing refers into the input after a call returns.
//
// A value that has the shape of an encrypted field (Base64 of whole 8-byte blocks) is taken as
// secret: with the writer's field key set (ROVodiVurSetFieldKey) and DecodeSettings::haveKey
// it is decrypted, else its bytes stay the wire text and `hidden` is set.
#ifndef ROVODIVUR_MODEL_MESSAGE_H
#define ROVODIVUR_MODEL_MESSAGE_H

#include <string>
#include <string_view>
#include <vector>

#include "ROVodiVur.h"
#include "RecordTable.h"

namespace model {

struct MsgColumn {
    unsigned id = 0;
    std::string key;          // IX packages with keys
    std::string description;  // the field record's description, empty without one
};

// Damage found in a received message: the decode keeps what it could read, and each finding
// says what is wrong and at which byte of the received input (Findings.h lists the checks).
struct Finding {
    std::size_t offset = 0;
    std::string what;
};

struct DecodedMessage {
    bool ix = false;
    std::string role;  // "request", "answer" or "RS package"
    unsigned structId = 0;
    unsigned long pkgFormat = 0;  // IX only: the package's format word (version in bits 0-3)
    bool hasReturn = false;
    long returnNo = 0, total = 0;
    std::string errmsg, cookies;
    // The next-page mark travels as "P" and the identifier; nextPage is the identifier alone
    // (as a writer hands it in), hasNextPage false for an answer without the mark.
    bool hasNextPage = false;
    std::string nextPage;
    std::vector<MsgColumn> columns;
    RecordTable records;  // each record as many values as columns
    bool hasAttachment = false;
    std::string attachment;
    std::vector<Finding> findings;  // empty: read whole
};

struct DecodeSettings {
    bool haveKey = false;  // the field key of the writer is set
    std::string what;      // the input's name for error messages
    bool strict = false;   // a message with a finding is refused: Error at its offset
};

// One value of a request or answer record. A field is named by ID, or (IX, id 0) by key; an
// IX request may also declare a field by ID with a key of its own and set it by that key.
struct Assignment {
    std::string field;      // as given; for an IX key in the user code page
    std::string value;      // in the dictionary's user code page
    unsigned short id = 0;  // 0: addressed by key (IX)
    std::string key;        // IX requests: the key declared for field `id`
    bool secret = false;
};

// The return line (legacy) or summary (IX) of an answer, and its attachment.
struct ReturnLine {
    long returnNo = 0;
    std::string errmsg;  // in the user code page
    long total = 0;
    std::string cookies;   // the cookie text, "ID=value" pairs joined by "&"
    std::string nextPage;  // the identifier, written behind the mark's "P"; empty: no mark
    bool hasAttachment = false;
    std::string attachment;  // at most 65535 bytes
};

// Requests are built in a buffer of this size; a request that does not fit is refused.
constexpr std::size_t kRequestBuffer = 1 << 20;

// The request's bytes (text, NUL); Error when the library refuses a value.
std::string EncodeLegacy(CKzDict2& dict, unsigned short structId,
                         const std::vector<Assignment>& list);
// pkgVersion 0: the library's choice, or version 2 when a field is addressed by key.
std::string EncodeIx(CIXDict& dict, unsigned short structId, unsigned pkgVersion,
                     const std::vector<Assignment>& list);

// An answer of structure structId: the records (each one line, values named by field ID or,
// IX, key; a field a record does not set is empty), then the return line and the attachment.
// The buffer grows until the answer fits.
std::string EncodeLegacyAnswer(CKzDict2& dict, unsigned short structId,
                               const std::vector<std::vector<Assignment>>& records,
                               const ReturnLine& ret);
// requestFormat: the format word of the request answered (its version decides the answer's);
// 1 or 2 stand for a plain request of that version.
std::string EncodeIxAnswer(CIXDict& dict, unsigned short structId, unsigned long requestFormat,
                           const std::vector<std::vector<Assignment>>& records,
                           const ReturnLine& ret);

// The "ID=value" pairs of a cookie text, in order; a piece without "=" after a decimal ID is
// skipped (the text itself stays in DecodedMessage::cookies).
std::vector<std::pair<unsigned, std::string>> CookiePairs(const std::string& text);
// The cookie text of the pairs.
std::string CookieText(const std::vector<std::pair<unsigned, std::string>>& pairs);

// Error when the bytes are not a message of that structure, or (strict) have a finding. The
// bytes are read where they are when they end with a NUL, and never written to; the result
// refers to none of them.
DecodedMessage DecodeLegacy(CKzDict2& dict, unsigned short structId, std::string_view bytes,
                            const DecodeSettings& s);
// structId 0: the package's own header names it (version 2); required for version 1.
DecodedMessage DecodeIx(CIXDict& dict, unsigned short structId, std::string_view bytes,
                        const DecodeSettings& s);

}  // namespace model

#endif  // ROVODIVUR_MODEL_MESSAGE_H
