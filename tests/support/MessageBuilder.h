// The lines of values that tests, fuzz targets and benchmarks write into messages of both
// generations, written in one place from a table: each line's values, then the line's end.
// One template serves both writers, which share the value calls (AddItemValue,
// AddItemLongValue, AddItemValue4X, AddItemBinaryValue and their SetItem... forms by field
// ID); only the line end differs (AddLine, AddEOL):
//
//   const MessageRows answer = {{{"600000", MessageValue::Long(100)}, {"a|b", "x"}}};
//   EXPECT_EQ(AddMessageLines(msg, answer), 1);  // an answer: values in field order
//   const MessageRows request = {{{"1", "2"}}, {101, 102}};
//   EXPECT_EQ(AddMessageLines(pkg, request), 1);  // a request: values by field ID
//
// The caller creates the writer and finishes the message (return line, summary, end of
// record) and takes its bytes (legacy_msg_fixture.h Sent, ixpkg::Package::Text): those calls
// differ from case to case, and are what many cases test. A case that tests the value or line
// calls themselves (their order, their failures) makes them itself. SpelledSummaryPackage
// finishes an IX answer with a summary line the caller spells, as the summary writer would.
#ifndef ROVODIVUR_TESTS_SUPPORT_MESSAGEBUILDER_H
#define ROVODIVUR_TESTS_SUPPORT_MESSAGEBUILDER_H

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "IXCommon.h"
#include "ZuVezaon.h"

// One value of a line and the pipeline it is written with: a text (plain or secret), a
// number, a 4X text or a block of bytes (encrypted, Base64, each when asked).
struct MessageValue {
    enum class Kind { kText, kLong, k4X, kBinary };

    MessageValue(const char* pszText) : text(pszText) {}
    MessageValue(std::string sText) : text(std::move(sText)) {}
    static MessageValue Secret(std::string sText) {
        MessageValue v(std::move(sText));
        v.bSecret = 1;
        return v;
    }
    static MessageValue Long(long n) {
        MessageValue v("");
        v.kind = Kind::kLong;
        v.number = n;
        return v;
    }
    static MessageValue FourX(std::string sText, int b4X = 1) {
        MessageValue v(std::move(sText));
        v.kind = Kind::k4X;
        v.b4X = b4X;
        return v;
    }
    static MessageValue Binary(std::string bytes, int bEncrypt, int bBase64) {
        MessageValue v(std::move(bytes));
        v.kind = Kind::kBinary;
        v.bEncrypt = bEncrypt;
        v.bBase64 = bBase64;
        return v;
    }

    Kind kind = Kind::kText;
    std::string text;  // a text stops at its first NUL; a binary value keeps every byte
    long number = 0;
    int bSecret = 0;
    int b4X = 0;
    int bEncrypt = 0;
    int bBase64 = 0;
};

// A text value borrowed from the caller, for tables that generate their values: it costs the
// writer's loop nothing beyond the call itself, which the benchmarks measure.
struct MessageText {
    const char* pszText;
    int bSecret;
};

// The lines of a message. Without field IDs the values of a line are appended in the
// structure's field order (an answer); with them value i is placed into field fieldIDs[i] (a
// request).
struct MessageRows {
    MessageRows() = default;
    MessageRows(std::vector<std::vector<MessageValue>> lines_,
                std::vector<unsigned short> fieldIDs_ = {})
        : lines(std::move(lines_)), fieldIDs(std::move(fieldIDs_)) {}

    std::vector<std::vector<MessageValue>> lines;
    std::vector<unsigned short> fieldIDs;

    std::size_t LineCount() const { return lines.size(); }
    std::size_t ValueCount(std::size_t nLine) const { return lines[nLine].size(); }
    const MessageValue& Value(std::size_t nLine, std::size_t i) const { return lines[nLine][i]; }
    // 0: appended in field order.
    unsigned short FieldID(std::size_t i) const { return fieldIDs.empty() ? 0 : fieldIDs[i]; }
};

inline int EndMessageLine(CZuVezaon& msg) {
    return msg.AddLine();
}
inline int EndMessageLine(CIXCommon& pkg) {
    return pkg.AddEOL();
}

// Appends one value with the call of its pipeline.
template <class Writer>
int AddMessageValue(Writer& w, const MessageValue& v) {
    switch (v.kind) {
        case MessageValue::Kind::kLong:
            return w.AddItemLongValue(v.number);
        case MessageValue::Kind::k4X:
            return w.AddItemValue4X(v.text.c_str(), v.b4X);
        case MessageValue::Kind::kBinary: {
            std::vector<unsigned char> bytes(v.text.begin(), v.text.end());  // taken non-const
            return w.AddItemBinaryValue(bytes.data(), static_cast<unsigned short>(bytes.size()),
                                        v.bEncrypt, v.bBase64);
        }
        default:
            return w.AddItemValue(v.text.c_str(), v.bSecret);
    }
}

template <class Writer>
int AddMessageValue(Writer& w, MessageText v) {
    return w.AddItemValue(v.pszText, v.bSecret);
}

// Places one value into the field with the call of its pipeline.
template <class Writer>
int SetMessageValue(Writer& w, unsigned short wFieldID, const MessageValue& v) {
    switch (v.kind) {
        case MessageValue::Kind::kLong:
            return w.SetItemLongValue(wFieldID, v.number);
        case MessageValue::Kind::k4X:
            return w.SetItemValue4X(wFieldID, v.text.c_str(), v.b4X);
        case MessageValue::Kind::kBinary: {
            std::vector<unsigned char> bytes(v.text.begin(), v.text.end());
            return w.SetItemBinaryValue(wFieldID, bytes.data(),
                                        static_cast<unsigned short>(bytes.size()), v.bEncrypt,
                                        v.bBase64);
        }
        default:
            return w.SetItemValue(wFieldID, v.text.c_str(), v.bSecret);
    }
}

template <class Writer>
int SetMessageValue(Writer& w, unsigned short wFieldID, MessageText v) {
    return w.SetItemValue(wFieldID, v.pszText, v.bSecret);
}

// Writes every line of rows into a created writer (a CZuVezaon or a CIXCommon), each line
// ended. Rows is a MessageRows or any table with its four readers; a table whose Value gives
// MessageText appends texts only (the benchmarks generate a million of them rather than store
// them). 1 when every call returned 1, else 0; the calls after a failed one are still made, as
// the hand-written writers did.
template <class Writer, class Rows>
int AddMessageLines(Writer& w, const Rows& rows) {
    int ok = 1;
    // Read once: the writer's calls could change anything the compiler cannot see.
    const std::size_t nLines = rows.LineCount();
    for (std::size_t nLine = 0; nLine < nLines; ++nLine) {
        const std::size_t nValues = rows.ValueCount(nLine);
        for (std::size_t i = 0; i < nValues; ++i) {
            const unsigned short wFieldID = rows.FieldID(i);
            ok &= (wFieldID ? SetMessageValue(w, wFieldID, rows.Value(nLine, i))
                            : AddMessageValue(w, rows.Value(nLine, i))) == 1;
        }
        ok &= EndMessageLine(w) == 1;
    }
    return ok;
}

// An IX package finished with a summary line the caller spells (its CR LF included), placed
// where the summary writer places its own: in front of the content (version 1), or behind the
// version tag and the field tag, which it adds (version 2). For cases that pin the summary's
// bytes, and for benchmarks that time the writer without the summary writer's work.
class SpelledSummaryPackage : public CIXCommon {
public:
    using CIXCommon::CIXCommon;

    int FinishWithSummary(const char* pszLine, unsigned long dwLen) {
        // Only read: the insertion takes a non-const block.
        unsigned char* pLine = reinterpret_cast<unsigned char*>(const_cast<char*>(pszLine));
        if (GetPkgVer() < 2) return InsertToBuffer(0, pLine, dwLen);
        if (!AddVerTag() || !AddFieldTag(HardLineOffset(1))) return 0;
        return InsertToBuffer(HardLineOffset(1), pLine, dwLen);
    }
};

#endif  // ROVODIVUR_TESTS_SUPPORT_MESSAGEBUILDER_H
