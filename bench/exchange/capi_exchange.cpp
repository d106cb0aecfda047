// The answer exchange of 10,000 records through the C interface (ROVodiVurC.h) beside the
// same exchange through the C++ classes it calls, in one binary linked with the shared library,
// as a terminal links ROVodiVur.dll: the same dictionary, the same calls in the same order
// (write into the caller's buffer, values added in order, lines ended, the return line or
// summary; read in place, every value into the caller's buffers, line after line). The ratio
// of the two is what the C interface costs its callers.
#include <vector>

#include "IXCommon.h"
#include "IXDict.h"
#include "KzDict.h"
#include "ROVodiVurC.h"
#include "ZuVezaon.h"
#include "exchange_dicts.h"
#include "exchange_records.h"

namespace {

using namespace exchange;

// Each format has a write and a read function for the classes and another pair for the C
// interface, and all of them run under the one template Exchange, so buffer, loop and final check
// are the same on both sides. A write returns the bytes it used, or 0 on failure; that count
// bounds the read, which hands each record to a callback before it moves on to the next line. The
// dictionaries come from Dicts(), built on first use and shared by all cases. The C side keeps its
// two handles through a run, while the class side constructs a message object for each write and
// each read.
constexpr unsigned long kCurrentLine = static_cast<unsigned long>(-1);

// The dictionaries: made once by registration, then exported as images, from which both the
// classes' dictionaries and the C interface's handles are loaded the same way (ImportCommon /
// ImportFromBuf), so that both sides read and write with dictionaries in the same state.
struct Dictionaries {
    CKzDict2 legacy;
    CIXDict ix;
    ROVodiVurDict* hLegacy = nullptr;
    ROVodiVurIXDict* hIX = nullptr;
    // Stays false unless every export, import and handle call below succeeds; Exchange checks it
    // before it writes anything.
    bool ok = false;

    // The calls are chained with &&, so the first failure skips the exports and loads after it.
    // The two registered dictionaries end with the constructor; what the benchmark uses are the
    // loaded ones and the handles.
    Dictionaries() {
        CKzDict2 madeLegacy;
        CIXDict madeIX;
        RegisterLegacyDict(madeLegacy, LegacyTable());
        RegisterIXDict(madeIX, IXTable());
        // 65,536 bytes, used for both images in turn: the legacy image has been loaded on both
        // sides before the IX export writes over it.
        std::vector<unsigned char> image(1 << 16);
        unsigned long dwUsed = 0;
        unsigned long dwRead = 0;
        // The order matters: the export sets dwUsed, and both loads take it as the image's length.
        // && evaluates from left to right, so neither load sees the value from before the export.
        ok = madeLegacy.ExportCommonAndGetUsed(image.data(), image.size(), dwUsed) &&
             legacy.ImportCommonAndGetUsed(image.data(), dwUsed, dwRead) &&
             ROVodiVurDictCreate(0, 0, &hLegacy) == ROVODIVUR_OK &&
             ROVodiVurDictLoadImage(hLegacy, image.data(), dwUsed, nullptr) == ROVODIVUR_OK;
        const unsigned short wFormat = madeIX.GetDictFormat();
        // Testing ok first keeps a legacy failure from being overwritten by a later success. From
        // here dwUsed is the length of the IX image.
        ok = ok && madeIX.ExportToBuf(image.data(), image.size(), wFormat, 0, dwUsed) &&
             ix.ImportFromBuf(image.data(), dwUsed, 0, 0, dwRead) &&
             ROVodiVurIXDictCreate(0, 0, &hIX) == ROVODIVUR_OK &&
             ROVodiVurIXDictLoadImage(hIX, image.data(), dwUsed, 0, nullptr) == ROVODIVUR_OK;
    }
};

Dictionaries& Dicts() {
    // A function-local static is constructed once, on the first call. The benchmark library may
    // call a benchmark function several times to settle its iteration count, and those calls share
    // these dictionaries.
    static Dictionaries d;
    return d;
}

// ---- Legacy message ----

unsigned long WriteLegacyClasses(std::vector<char>& buf) {
    CZuVezaon msg(&Dicts().legacy);
    // Here 0 means success, the opposite of the package's create calls, which return true for it.
    if (msg.CreateStruct(kAnswerID, buf.data(), buf.size()) != 0) return 0;
    msg.InitBuffer();
    for (const Record& r : Records()) {
        for (int f = 0; f < kFields; ++f) msg.AddItemValue(r.fields[f].c_str(), 0);
        msg.AddLine();
    }
    msg.SetReturn3(0, "ok", kRecords, nullptr, 0, nullptr);
    // The results of the calls above are not looked at one by one; the message's fatal error
    // state, asked once here, decides whether the length or 0 is returned.
    return msg.GetLastFatalError() ? 0 : msg.GetUsedBufferLen();
}

// Reads fields 0 to 9 of each line into one area that the next record overwrites, so perRecord
// must finish with it before it returns. A false from perRecord ends the read as a failure.
template <class PerRecord>
bool ReadLegacyClasses(std::vector<char>& buf, unsigned long used, PerRecord perRecord) {
    CZuVezaon msg(&Dicts().legacy);
    // The length is what the write reported, not buf.size(): the buffer is larger than the answer,
    // and the bytes after it are no part of the message.
    if (msg.CreateStructToRead(kAnswerID, buf.data(), used) != 0) return false;
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        for (int f = 0; f < kFields; ++f)
            if (!msg.GetItemValue(static_cast<unsigned short>(f), area.fields[f],
                                  sizeof area.fields[f], 0))
                return false;
        if (!perRecord(l, area)) return false;
        msg.MoveNext();
    }
    return true;
}

// The C interface: one message handle writes, one reads, both created once as a caller would.
struct LegacyHandles {
    ROVodiVurMsg* hWrite = nullptr;
    ROVodiVurMsg* hRead = nullptr;
    LegacyHandles() {
        ROVodiVurMsgCreate(Dicts().hLegacy, nullptr, &hWrite);
        ROVodiVurMsgCreate(Dicts().hLegacy, nullptr, &hRead);
    }
    // Each handle belongs to this object alone. It is passed and captured by reference, since a
    // copy's destructor would destroy the same two handles again.
    ~LegacyHandles() {
        ROVodiVurMsgDestroy(hRead);
        ROVodiVurMsgDestroy(hWrite);
    }
};

unsigned long WriteLegacyCapi(LegacyHandles& h, std::vector<char>& buf) {
    if (ROVodiVurMsgWrite(h.hWrite, kAnswerID, buf.data(), buf.size()) != ROVODIVUR_OK) return 0;
    bool ok = true;
    for (const Record& r : Records()) {
        // The call stands before "&& ok", so it is made even after an earlier failure, and one
        // failure still leaves ok false to the end. With ok first, the remaining values would be
        // skipped.
        for (int f = 0; f < kFields; ++f)
            ok = ROVodiVurMsgAddText(h.hWrite, r.fields[f].c_str(), 0) == ROVODIVUR_OK && ok;
        ok = ROVodiVurMsgEndLine(h.hWrite) == ROVODIVUR_OK && ok;
    }
    const void* p = nullptr;
    size_t n = 0;
    // The length is asked for only once the return line is in place, so that n covers the whole
    // message. The pointer p is not used further, as the caller already holds the buffer.
    ok = ROVodiVurMsgSetReturn(h.hWrite, 0, "ok", kRecords, nullptr, 0, nullptr, nullptr, 0) ==
             ROVODIVUR_OK &&
         ROVodiVurMsgBytes(h.hWrite, &p, &n) == ROVODIVUR_OK && ok;
    return ok ? static_cast<unsigned long>(n) : 0;
}

template <class PerRecord>
bool ReadLegacyCapi(LegacyHandles& h, std::vector<char>& buf, unsigned long used,
                    PerRecord perRecord) {
    if (ROVodiVurMsgReadInPlace(h.hRead, kAnswerID, buf.data(), used) != ROVODIVUR_OK) return false;
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        // Success is ROVODIVUR_OK here, where the class call returns a value tested for truth. The
        // size passed is that of one field's buffer, 80 bytes.
        for (int f = 0; f < kFields; ++f)
            if (ROVodiVurMsgGetTextAt(h.hRead, static_cast<uint16_t>(f), 0, area.fields[f],
                                      sizeof area.fields[f], nullptr) != ROVODIVUR_OK)
                return false;
        if (!perRecord(l, area)) return false;
        ROVodiVurMsgMoveNext(h.hRead);
    }
    return true;
}

// ---- IX package ----

unsigned long WriteIXClasses(unsigned long dwVersion, std::vector<unsigned char>& buf) {
    CIXCommon pkg(&Dicts().ix, static_cast<CKzCache*>(nullptr), 0);
    // The version, 1 or 2, and the acknowledgement flag travel in one argument, joined by a
    // bitwise or.
    if (!pkg.CreateStructToHostWrite(kAnswerID, buf.data(), buf.size(), dwVersion | IX_PKG_ACK,
                                     0) ||
        !pkg.InitBuffer())
        return 0;
    for (const Record& r : Records()) {
        for (int f = 0; f < kFields; ++f) pkg.AddItemValue(r.fields[f].c_str(), 0);
        pkg.AddEOL();
    }
    if (!pkg.SetReturn3(0, "ok", kRecords, nullptr, 0, nullptr) || pkg.GetFatalError()) return 0;
    return pkg.GetUsedBufferLen();
}

// It takes no version: the same call reads what WriteIXClasses wrote as version 1 or 2.
template <class PerRecord>
bool ReadIXClasses(std::vector<unsigned char>& buf, unsigned long used, PerRecord perRecord) {
    CIXCommon pkg(&Dicts().ix, static_cast<CKzCache*>(nullptr), 0);
    if (!pkg.CreateStructAs(kAnswerID, buf.data(), used, used, IX_MODE_READ, IX_PKG_ACK))
        return false;
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        // kCurrentLine is -1 converted to unsigned long, the type's largest value (4294967295
        // where it has 32 bits). The line argument therefore stays the same for every record, and
        // MoveNext does the advancing.
        for (int f = 0; f < kFields; ++f)
            if (!pkg.GetItemValue(static_cast<unsigned short>(f), area.fields[f],
                                  sizeof area.fields[f], 0, kCurrentLine))
                return false;
        if (!perRecord(l, area)) return false;
        pkg.MoveNext();
    }
    return true;
}

// The package counterpart of LegacyHandles, with the same ownership.
struct IXHandles {
    ROVodiVurPkg* hWrite = nullptr;
    ROVodiVurPkg* hRead = nullptr;
    IXHandles() {
        ROVodiVurPkgCreate(Dicts().hIX, nullptr, &hWrite);
        ROVodiVurPkgCreate(Dicts().hIX, nullptr, &hRead);
    }
    ~IXHandles() {
        ROVodiVurPkgDestroy(hRead);
        ROVodiVurPkgDestroy(hWrite);
    }
};

unsigned long WriteIXCapi(IXHandles& h, unsigned long dwVersion, std::vector<unsigned char>& buf) {
    if (ROVodiVurPkgHostWrite(h.hWrite, kAnswerID, buf.data(), buf.size(),
                              static_cast<uint32_t>(dwVersion | ROVODIVUR_PKG_ACK),
                              0) != ROVODIVUR_OK)
        return 0;
    bool ok = true;
    for (const Record& r : Records()) {
        // As in WriteLegacyCapi, each call is made whatever came before, and ok gathers the
        // results.
        for (int f = 0; f < kFields; ++f)
            ok = ROVodiVurPkgAddText(h.hWrite, r.fields[f].c_str(), 0) == ROVODIVUR_OK && ok;
        ok = ROVodiVurPkgEndLine(h.hWrite) == ROVODIVUR_OK && ok;
    }
    const void* p = nullptr;
    size_t n = 0;
    ok = ROVodiVurPkgSetReturn(h.hWrite, 0, "ok", kRecords, nullptr, 0, nullptr, nullptr, 0) ==
             ROVODIVUR_OK &&
         ROVodiVurPkgBytes(h.hWrite, &p, &n) == ROVODIVUR_OK && ok;
    return ok ? static_cast<unsigned long>(n) : 0;
}

template <class PerRecord>
bool ReadIXCapi(IXHandles& h, std::vector<unsigned char>& buf, unsigned long used,
                PerRecord perRecord) {
    // The used length is given twice, just as ReadIXClasses gives it to CreateStructAs.
    if (ROVodiVurPkgCreateAs(h.hRead, kAnswerID, ROVODIVUR_MODE_READ, ROVODIVUR_PKG_ACK,
                             buf.data(), used, used) != ROVODIVUR_OK)
        return false;
    ReadArea area;
    for (int l = 0; l < kRecords; ++l) {
        for (int f = 0; f < kFields; ++f)
            if (ROVodiVurPkgGetTextAt(h.hRead, static_cast<uint16_t>(f), 0, area.fields[f],
                                      sizeof area.fields[f], nullptr) != ROVODIVUR_OK)
                return false;
        if (!perRecord(l, area)) return false;
        ROVodiVurPkgMoveNext(h.hRead);
    }
    return true;
}

// ---- The cases: write, then read back; the last exchange is compared record by record ----

template <class Buffer, class Write, class Read>
void Exchange(benchmark::State& state, Write write, Read read) {
    if (!Dicts().ok) {
        state.SkipWithError("the dictionaries could not be made");
        return;
    }
    // 10,000 * 400 + 4096 = 4,004,096 bytes, or 40 bytes for each of a record's ten fields and
    // some room for the summary. Allocated before the loop, so the allocation is not timed.
    Buffer buf(static_cast<std::size_t>(kRecords) * 400 + 4096);
    bool complete = true;
    for (auto _ : state) {
        const unsigned long used = write(buf);
        // A write that returns 0 skips the read and makes complete false. "&& complete" comes
        // last, so a failed iteration is remembered while later ones still do the full work.
        complete = used && read(buf, used, KeepRecord) && complete;
    }
    // One more exchange outside the timed loop, compared this time: comparing inside it would add
    // its cost to the measured codec.
    const unsigned long used = write(buf);
    if (!complete || !used || !read(buf, used, SameAsRecord))
        state.SkipWithError("the answer was not read back exactly");
    ReportRecords(state);
}

void BM_ExchangeCapiLegacy(benchmark::State& state, bool bCapi) {
    using Buffer = std::vector<char>;
    if (!bCapi) {
        // ReadLegacyClasses is a template, whose name alone cannot be passed as an argument; the
        // generic lambda wraps it and takes KeepRecord or SameAsRecord as per.
        Exchange<Buffer>(state, WriteLegacyClasses,
                         [](Buffer& b, unsigned long used, auto per) {
                             return ReadLegacyClasses(b, used, per);
                         });
        return;
    }
    // Created before Exchange starts its loop, so handle creation stays out of the timing, and
    // destroyed after the last read.
    LegacyHandles h;
    Exchange<Buffer>(state, [&](Buffer& b) { return WriteLegacyCapi(h, b); },
                     [&](Buffer& b, unsigned long used, auto per) {
                         return ReadLegacyCapi(h, b, used, per);
                     });
}

void BM_ExchangeCapiIX(benchmark::State& state, unsigned long dwVersion, bool bCapi) {
    using Buffer = std::vector<unsigned char>;
    if (!bCapi) {
        // Only the writer needs dwVersion, so only its lambda captures anything.
        Exchange<Buffer>(state, [&](Buffer& b) { return WriteIXClasses(dwVersion, b); },
                         [](Buffer& b, unsigned long used, auto per) {
                             return ReadIXClasses(b, used, per);
                         });
        return;
    }
    IXHandles h;
    Exchange<Buffer>(state, [&](Buffer& b) { return WriteIXCapi(h, dwVersion, b); },
                     [&](Buffer& b, unsigned long used, auto per) {
                         return ReadIXCapi(h, b, used, per);
                     });
}

// The name after the function labels the case, and the arguments after it are passed on to the
// function. Each classes case is followed by its capi twin with otherwise equal arguments, so the
// two times can be divided directly.
BENCHMARK_CAPTURE(BM_ExchangeCapiLegacy, classes, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeCapiLegacy, capi, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeCapiIX, v1_classes, 1, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeCapiIX, v1_capi, 1, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeCapiIX, v2_classes, 2, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_ExchangeCapiIX, v2_capi, 2, true)->Unit(benchmark::kMillisecond);

}  // namespace
