// Helpers the two message readers share: value decoding with the secret rule, field
// descriptions, the checks on a received text.
#ifndef ROVODIVUR_MODEL_MESSAGEREAD_H
#define ROVODIVUR_MODEL_MESSAGEREAD_H

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "Findings.h"
#include "FreshText.h"
#include "Message.h"
#include "RecordTable.h"

namespace model {

// Values are 16-bit long in both message generations.
constexpr unsigned short kValueArea = 65535;

// The area a value is first read into.
constexpr unsigned short kSmallValueArea = 64;

// An encrypted field travels as the Base64 text of whole 8-byte cipher blocks.
bool LooksEncrypted(std::string_view text);

// The received bytes as the readers take them: ending with the text's NUL (or with an
// attachment trailer, whose last byte is NUL too). Bytes that already end so are read where
// they are; a capture without the NUL is copied and gets it here.
class ReceivedText {
public:
    explicit ReceivedText(std::string_view bytes);
    ReceivedText(const ReceivedText&) = delete;
    ReceivedText& operator=(const ReceivedText&) = delete;

    std::string_view View() const { return m_view; }
    std::size_t size() const { return m_view.size(); }
    // For the readers' creation calls, which take a writable buffer: a message bound for
    // reading is never written to.
    unsigned char* Buffer() const {
        return reinterpret_cast<unsigned char*>(const_cast<char*>(m_view.data()));
    }

private:
    std::string m_copy;
    std::string_view m_view;
};

// An empty table of records of the message's columns, with room for as many values as the
// input has separators and as many value bytes as it has bytes (a value never reads longer
// than it travels).
inline void StartRecords(DecodedMessage& m, const ReceivedText& text) {
    m.records = RecordTable(m.columns.size());
    // A value travels with a separator behind it.
    const std::string_view v = text.View();
    const auto separators = static_cast<std::size_t>(std::count(v.begin(), v.end(), '|'));
    m.records.Reserve(separators + m.columns.size(), text.size() + kSmallValueArea);
}

// Reads the next record of `table` (its width of values). `read(i, secret, area, size)` is
// the message's text reader for value i into the area (null when the value is absent).
template <class Reader>
void ReadRecord(RecordTable& table, Reader read, const DecodeSettings& s) {
    // The readers clear the whole area before each value and cut a value to its size: most
    // values are short, so they are read straight behind the table's last value in a small
    // area, and only a value that fills it is read again in a full one.
    std::vector<char> full;
    auto readFull = [&](std::size_t i, bool secret) -> const char* {
        full.resize(kValueArea);
        return read(i, secret, full.data(), kValueArea);
    };
    table.BeginRow();
    for (std::size_t i = 0; i < table.width(); ++i) {
        char* area = table.Area(kSmallValueArea);
        const char* p = read(i, false, area, kSmallValueArea);
        if (!p) {
            table.AppendAbsent();
            continue;
        }
        std::string_view text(p, rovodivur::FreshTextLength(p, kSmallValueArea));
        if (text.size() + 1 < kSmallValueArea) {
            table.Commit(text.size());
        } else if ((p = readFull(i, false))) {
            text = p;
            table.Append(text);
        } else {
            table.AppendAbsent();
            continue;
        }
        if (!LooksEncrypted(text)) continue;
        // Without the key the wire text stays; a value that does not decrypt is plain text
        // that only looks like a secret.
        if (!s.haveKey) {
            table.MarkLast(true, true);
        } else if ((p = readFull(i, true))) {
            table.ReplaceLast(p);
            table.MarkLast(true, false);
        }
    }
}

// The record's description bytes, empty for none.
std::string DescText(const tagFIELDINFO* f);
// The text at p, empty for null.
std::string Text(const char* p);

// The return line or summary (the line at `offset` of the text), through the readers both
// message classes offer under the same names, and its checks.
template <class Message>
void ReadReturn(Message& msg, DecodedMessage& m, std::string_view text, std::size_t offset) {
    std::string area(kValueArea, '\0');
    m.hasReturn = true;
    m.returnNo = msg.GetReturnNo();
    m.total = msg.GetTotalReturn();
    m.errmsg = Text(msg.GetErrmsg(area.data(), kValueArea));
    m.cookies = Text(msg.GetCookies(area.data(), kValueArea));
    m.nextPage = Text(msg.GetNextPageId(area.data(), kValueArea));
    CheckReturnLine(m, text, offset);
}

// Copies the attachment (null: none) into the message.
void KeepAttachment(const unsigned char* data, unsigned long size, DecodedMessage& m);


// "the library recorded fatal error 1" and the like, for a refused request.
std::string FailureText(unsigned long fatal, unsigned long common);

}  // namespace model

#endif  // ROVODIVUR_MODEL_MESSAGEREAD_H
