// Helpers the two message readers share: value decoding with the secret rule, field
// descriptions, the checks on a received text.
#ifndef ROVODIVUR_MODEL_MESSAGEREAD_H
#define ROVODIVUR_MODEL_MESSAGEREAD_H

#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "Message.h"

namespace model {

// Values are 16-bit long in both message generations.
constexpr unsigned short kValueArea = 65535;

// The area a value is first read into.
constexpr unsigned short kSmallValueArea = 64;

// An encrypted field travels as the Base64 text of whole 8-byte cipher blocks.
bool LooksEncrypted(std::string_view text);

// One record of n values. `read(i, secret, area, size)` is the message's text reader for
// value i into the area (null when the value is absent).
template <class Reader>
std::vector<MsgValue> ReadRecord(std::size_t n, Reader read, const DecodeSettings& s) {
    // The readers clear the whole area before each value and cut a value to its size: most
    // values are short, so a small area is tried first and the full one only for a value
    // that fills it.
    char small[kSmallValueArea];
    std::vector<char> full;
    auto text = [&](std::size_t i, bool secret, std::string& out) {
        const char* p = read(i, secret, small, kSmallValueArea);
        std::size_t len = p ? std::strlen(p) : 0;
        if (p && len + 1 >= kSmallValueArea) {
            full.resize(kValueArea);
            p = read(i, secret, full.data(), kValueArea);
            len = p ? std::strlen(p) : 0;
        }
        if (!p) return false;
        out.assign(p, len);
        return true;
    };
    std::vector<MsgValue> record(n);
    for (std::size_t i = 0; i < n; ++i) {
        MsgValue& v = record[i];
        if (!text(i, false, v.bytes)) {
            v.absent = true;
            continue;
        }
        if (!LooksEncrypted(v.bytes)) continue;
        v.secret = true;
        // Without the key the wire text stays; a value that does not decrypt is plain text
        // that only looks like a secret.
        if (!s.haveKey)
            v.hidden = true;
        else if (std::string clear; text(i, true, clear))
            v.bytes = std::move(clear);
        else
            v.secret = false;
    }
    return record;
}

// The record's description bytes, empty for none.
std::string DescText(const tagFIELDINFO* f);
// The text at p, empty for null.
std::string Text(const char* p);

// The return line or summary, through the readers both message classes offer under the same
// names.
template <class Message>
void ReadReturn(Message& msg, DecodedMessage& m) {
    std::string area(kValueArea, '\0');
    m.hasReturn = true;
    m.returnNo = msg.GetReturnNo();
    m.total = msg.GetTotalReturn();
    m.errmsg = Text(msg.GetErrmsg(area.data(), kValueArea));
    m.cookies = Text(msg.GetCookies(area.data(), kValueArea));
    m.nextPage = Text(msg.GetNextPageId(area.data(), kValueArea));
}

// Copies the attachment (null: none) into the message.
void KeepAttachment(const unsigned char* data, unsigned long size, DecodedMessage& m);

// A received text ends at its NUL; a capture without one gets it here.
void Terminate(std::string& bytes);

// Separators of the line at `offset` (up to its CR).
std::size_t SeparatorsInLine(std::string_view text, std::size_t offset);
// Notes a line whose value count differs from the structure's field count.
void CheckValueCount(DecodedMessage& m, std::string_view text, std::size_t offset,
                     std::size_t line);

// "the library recorded fatal error 1" and the like, for a refused request.
std::string FailureText(unsigned long fatal, unsigned long common);

}  // namespace model

#endif  // ROVODIVUR_MODEL_MESSAGEREAD_H
