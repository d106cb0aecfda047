// Helpers the two message readers share: value decoding with the secret rule, field
// descriptions, the checks on a received text.
#ifndef ROVODIVUR_MODEL_MESSAGEREAD_H
#define ROVODIVUR_MODEL_MESSAGEREAD_H

#include <functional>
#include <string>
#include <vector>

#include "Message.h"

namespace model {

// Values are 16-bit long in both message generations.
constexpr unsigned short kValueArea = 65535;

// One record of n values; `read(i, secret)` is the message's text reader for value i (null
// when the value is absent).
std::vector<MsgValue> ReadRecord(std::size_t n,
                                 const std::function<const char*(std::size_t, bool)>& read,
                                 const DecodeSettings& s);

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
std::size_t SeparatorsInLine(const std::string& text, std::size_t offset);
// Notes a line whose value count differs from the structure's field count.
void CheckValueCount(DecodedMessage& m, const std::string& text, std::size_t offset,
                     std::size_t line);

// "the library recorded fatal error 1" and the like, for a refused request.
std::string FailureText(unsigned long fatal, unsigned long common);

}  // namespace model

#endif  // ROVODIVUR_MODEL_MESSAGEREAD_H
