// Reading and writing legacy messages (CZuVezaon).
#include "Findings.h"
#include "Message.h"
#include "MessageRead.h"
#include "MessageWrite.h"
#include "ModelError.h"

namespace model {

namespace {

std::vector<MsgColumn> Columns(const CZuVezaon& msg) {
    std::vector<MsgColumn> columns;
    for (long i = 0; i < msg.GetFieldNum(); ++i) {
        MsgColumn c;
        c.id = msg.GetFieldIDAt(static_cast<unsigned short>(i));
        c.description = DescText(msg.GetFieldInfoAt(static_cast<unsigned short>(i)));
        columns.push_back(c);
    }
    return columns;
}

// A refused write: a full buffer is tried again larger, anything else is the caller's.
[[noreturn]] void Refused(const CZuVezaon& msg, const std::string& what) {
    if (IsOverflow(msg.GetLastFatalError())) throw BufferFull();
    throw Error(what + FailureText(msg.GetLastFatalError(), msg.GetLastCommonError()));
}

}  // namespace

DecodedMessage DecodeLegacy(CKzDict2& dict, unsigned short structId, std::string_view received,
                            const DecodeSettings& s) {
    const ReceivedText bytes(received);
    // The text up to its NUL (an attachment may follow the NUL).
    const std::string_view text(bytes.View().data());
    if (text.find("\r\n") == std::string_view::npos)
        throw Error(s.what + ": not a legacy message (no line end CR LF in its " +
                    std::to_string(text.size()) + " bytes of text)");
    CZuVezaon msg(&dict);
    if (msg.CreateStructToRead(structId, bytes.Buffer(), bytes.size()) != 0)
        throw Error("structure " + std::to_string(structId) + ": not in the dictionary");

    DecodedMessage m;
    m.structId = structId;
    m.role = structId % 2 == 0 ? "request" : "answer";
    m.columns = Columns(msg);
    StartRecords(m, bytes);
    CheckLegacyGeneration(m, text);
    if (structId % 2 == 1) {
        if (SeparatorsInLine(text, 0) < 5)
            throw Error(s.what +
                        ": line 1 is not a return line (a return line has 5 "
                        "values, this one " +
                        std::to_string(SeparatorsInLine(text, 0)) + ")");
        ReadReturn(msg, m, text, 0);
    }
    // A request carries its values from line 0 on, an answer from line 1 (after the return
    // line); the empty end after the last line end is no record. The line starts are found
    // here in one pass (as the library finds line ends: CR LF within the text), so that a
    // long capture is read in linear time.
    std::size_t line = 0;
    for (std::size_t offset = 0; offset < text.size(); ++line) {
        std::size_t end = text.find("\r\n", offset);
        std::size_t next = end == std::string_view::npos ? text.size() : end + 2;
        if (line == 0 && m.hasReturn) {
            offset = next;
            continue;
        }
        CheckValueCount(m, text, offset);
        ReadRecord(
            m.records,
            [&](std::size_t i, bool secret, char* area, unsigned short size) {
                return msg.GetItemValue(static_cast<unsigned short>(i), area, size, secret ? 1 : 0,
                                        offset);
            },
            s);
        offset = next;
    }
    KeepAttachment(msg.GetAttachPtr(), msg.GetAttachSize(), m);
    CheckEnd(m, text, received);
    Finish(m, s);
    return m;
}

std::string EncodeLegacy(CKzDict2& dict, unsigned short structId,
                         const std::vector<Assignment>& list) {
    std::string buf(kRequestBuffer, '\0');
    CZuVezaon msg(&dict);
    if (msg.CreateStruct(structId, buf.data(), buf.size()) != 0)
        throw Error("structure " + std::to_string(structId) + ": not in the dictionary");
    msg.InitBuffer();
    for (const Assignment& a : list) {
        if (msg.SetItemValue(a.id, ValueText(a), a.secret ? 1 : 0) != 1)
            throw Error("field " + a.field + ": " +
                        FailureText(msg.GetLastFatalError(), msg.GetLastCommonError()));
    }
    if (msg.AddLine() != 1)
        throw Error(FailureText(msg.GetLastFatalError(), msg.GetLastCommonError()));
    buf.resize(msg.GetUsedBufferLen());
    return buf;
}

std::string EncodeLegacyAnswer(CKzDict2& dict, unsigned short structId,
                               const std::vector<std::vector<Assignment>>& records,
                               const ReturnLine& ret) {
    CheckAttachment(ret);
    return WriteAnswerGrowing(records, ret, [&](std::string& buf) -> unsigned long {
        CZuVezaon msg(&dict);
        if (msg.CreateStruct(structId, buf.data(), buf.size()) != 0)
            throw Error("structure " + std::to_string(structId) + ": not in the dictionary");
        msg.InitBuffer();
        WriteAnswer(
            msg, Columns(msg), structId, records, ret, [](CZuVezaon& m) { return m.AddLine(); },
            &CZuVezaon::SetReturn4, [&](const std::string& what) { Refused(msg, what); });
        return msg.GetUsedBufferLen();
    });
}

}  // namespace model
