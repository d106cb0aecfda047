// Reading and writing IX packages (CIXCommon).
#include <climits>

#include "Findings.h"
#include "Message.h"
#include "MessageRead.h"
#include "MessageWrite.h"
#include "ModelError.h"

namespace model {

namespace {

// The package class with the start of the line it reads, for the findings' offsets.
class ReadPackage : public CIXCommon {
public:
    explicit ReadPackage(CIXDict* dict) : CIXCommon(dict, static_cast<CKzCache*>(nullptr), 0) {}
    unsigned long LineOffset() const { return m_dwLineOffset; }
};

// The package's fields; a description comes from the package's own descriptor, else from the
// dictionary.
std::vector<MsgColumn> Columns(CIXCommon& pkg, CIXDict& dict) {
    std::vector<MsgColumn> columns;
    for (long e = 0; e < pkg.GetFieldNum(); ++e) {
        auto idx = static_cast<unsigned short>(e);
        MsgColumn c;
        c.id = pkg.GetFieldIDAt(idx);
        if (const char* key = pkg.GetFieldKeyAt(idx)) c.key = key;
        const tagFIELDINFO* f = pkg.GetFieldInfoAt(idx);
        if (!f) f = dict.GetFieldInfoWithMap(0, static_cast<unsigned short>(c.id), 1);
        if (!f) f = dict.FindBuildinFieldInfo(static_cast<unsigned short>(c.id));
        c.description = DescText(f);
        columns.push_back(c);
    }
    return columns;
}

// A refused write: a full buffer is tried again larger, anything else is the caller's.
[[noreturn]] void Refused(const CIXCommon& pkg, const std::string& what) {
    if (IsOverflow(pkg.GetFatalError())) throw BufferFull();
    throw Error(what + FailureText(pkg.GetFatalError(), pkg.GetCommonError()));
}

}  // namespace

DecodedMessage DecodeIx(CIXDict& dict, unsigned short structId, std::string_view received,
                        const DecodeSettings& s) {
    const ReceivedText bytes(received);
    const bool tagged = bytes.View().compare(0, 3, "IX,") == 0;
    if (!tagged && structId == 0)
        throw Error(s.what +
                    ": a version 1 IX package does not name its structure, so its "
                    "structure ID must be given");
    unsigned char* buf = bytes.Buffer();
    ReadPackage pkg(&dict);
    // A bare package is a request when its structure ID is even. A tagged one names its own
    // type and structure (its SPEC replaces the format word given here): it is read once to
    // learn them, and again in the role of its reader (the host reads requests, the node
    // answers) under the structure it names.
    auto create = [&](unsigned short id, bool answer) {
        return answer ? pkg.CreateStructToNodeRead(id, buf, bytes.size())
                      : pkg.CreateStructToHostRead(id, buf, bytes.size());
    };
    int ok = create(structId, !tagged && structId % 2 == 1);
    if (ok == 1 && tagged) {
        unsigned short named = pkg.GetStructID() ? pkg.GetStructID() : structId;
        bool answer = pkg.GetPkgType() != IX_PKG_REQ;
        if (named != structId || answer) ok = create(named, answer);
    }
    if (ok != 1) {
        std::string why = tagged ? "its version tag or field tag does not read"
                                 : "structure " + std::to_string(structId) +
                                       " is not in the dictionary (or has over 128 fields)";
        throw Error(s.what + ": not an IX package the reader accepts (" + why + ")");
    }
    DecodedMessage m;
    m.ix = true;
    m.structId = pkg.GetStructID();
    m.pkgFormat = pkg.GetPkgFormat();
    unsigned long type = pkg.GetPkgType();
    m.role = type == IX_PKG_REQ ? "request" : type == IX_PKG_ACK ? "answer" : "RS package";
    m.columns = Columns(pkg, dict);
    StartRecords(m, bytes);
    // The text up to its NUL (an attachment may follow the NUL); the summary follows the
    // version tag of a tagged package.
    const std::string_view text(bytes.View().data());
    if (type != IX_PKG_REQ) {
        const std::size_t tagEnd = tagged ? text.find("\r\n") : std::string_view::npos;
        const std::size_t summary = !tagged                            ? 0
                                    : tagEnd == std::string_view::npos ? text.size()
                                                                       : tagEnd + 2;
        ReadReturn(pkg, m, text, summary);
    }
    while (pkg.More()) {
        if (pkg.LineOffset() < text.size()) CheckValueCount(m, text, pkg.LineOffset());
        ReadRecord(
            m.records,
            [&](std::size_t e, bool secret, char* area, unsigned short size) {
                return pkg.GetItemValue(static_cast<unsigned short>(e), area, size, secret ? 1 : 0,
                                        ULONG_MAX);
            },
            s);
        if (pkg.MoveNext() != 1) break;
    }
    KeepAttachment(pkg.GetAttachPtr(), pkg.GetAttachLen(), m);
    CheckEnd(m, text, received);
    Finish(m, s);
    return m;
}

std::string EncodeIx(CIXDict& dict, unsigned short structId, unsigned pkgVersion,
                     const std::vector<Assignment>& list) {
    bool keys = false;
    for (const Assignment& a : list) keys = keys || a.id == 0 || !a.key.empty();
    if (keys && pkgVersion == 1)
        throw UsageError("fields addressed by key need a version 2 package");
    std::string buf(kRequestBuffer, '\0');
    auto* p = reinterpret_cast<unsigned char*>(buf.data());
    CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
    int ok;
    if (pkgVersion == 0 && !keys) {
        ok = pkg.CreateStructToNodeWrite(structId, p, buf.size());
    } else if (pkgVersion == 1) {
        ok = pkg.CreateStructAs(structId, p, 0, buf.size(), IX_MODE_WRITE, 0x01 | IX_PKG_REQ);
    } else {
        // A self-describing request: its fields are declared as they are set.
        unsigned long format = 0x02 | IX_PKG_REQ | IX_OPT_RESERVED | IX_OPT_NOSTRUCT;
        if (keys) format |= IX_OPT_KEYS;
        ok = pkg.CreateStructAs(structId, p, 0, buf.size(), IX_MODE_WRITE, format);
    }
    if (ok != 1 || pkg.InitBuffer() != 1)
        throw Error("structure " + std::to_string(structId) +
                    ": the IX package cannot be created for it");
    // Fields with an ID and a key are declared first, in the order given.
    for (const Assignment& a : list)
        if (a.id && !a.key.empty() && pkg.AddField(a.id, NoNul(a.key, "a key"), 0) != 1)
            throw Error("field " + a.field + ": the key cannot be declared (" +
                        FailureText(pkg.GetFatalError(), pkg.GetCommonError()) + ")");
    for (const Assignment& a : list) {
        const char* value = ValueText(a);
        int set = !a.key.empty() ? pkg.SetItemValue(a.key.c_str(), value, a.secret ? 1 : 0)
                  : a.id         ? pkg.SetItemValue(a.id, value, a.secret ? 1 : 0)
                         : pkg.SetItemValue(NoNul(a.field, "a key"), value, a.secret ? 1 : 0);
        if (set != 1)
            throw Error("field " + a.field + ": " +
                        FailureText(pkg.GetFatalError(), pkg.GetCommonError()));
    }
    if (pkg.AddEOL() != 1 || pkg.SetEOR() != 1)
        throw Error(FailureText(pkg.GetFatalError(), pkg.GetCommonError()));
    buf.resize(pkg.GetUsedBufferLen());
    return buf;
}

std::string EncodeIxAnswer(CIXDict& dict, unsigned short structId, unsigned long requestFormat,
                           const std::vector<std::vector<Assignment>>& records,
                           const ReturnLine& ret) {
    CheckAttachment(ret);
    unsigned long format = requestFormat;
    if (format == 1) format = 0x01 | IX_PKG_REQ;
    if (format == 2) format = 0x02 | IX_PKG_REQ | IX_OPT_RESERVED;
    return WriteAnswerGrowing(records, ret, [&](std::string& buf) -> unsigned long {
        auto* p = reinterpret_cast<unsigned char*>(buf.data());
        CIXCommon pkg(&dict, static_cast<CKzCache*>(nullptr), 0);
        if (pkg.CreateStructToHostWrite(structId, p, buf.size(), format, 1) != 1 ||
            pkg.InitBuffer() != 1)
            throw Error("structure " + std::to_string(structId) +
                        ": the IX answer cannot be created for it");
        WriteAnswer(
            pkg, Columns(pkg, dict), structId, records, ret,
            [](CIXCommon& m) { return m.AddEOL(); }, &CIXCommon::SetAttachAndReturn,
            [&](const std::string& what) { Refused(pkg, what); });
        return pkg.GetUsedBufferLen();
    });
}

}  // namespace model
