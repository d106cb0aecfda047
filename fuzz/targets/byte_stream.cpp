// CByteStream over any bytes: a script of typed, string, block and section reads and writes
// at any positions never leaves the buffer, and what a stream writes reads back.
//
// Input: the capacity byte, the data-end byte, then the script (each step an operation byte
// and an argument byte); the buffer's initial bytes are the rest of the input.
#include <fuzzer/FuzzedDataProvider.h>

#include <cstring>
#include <vector>

#include "ByteStream.h"
#include "FuzzSupport.h"

using rovodivur_fuzz::SameBytes;

namespace {

// One step of the script; reads check they stayed within the data they may see.
void Step(CByteStream& s, unsigned char op, unsigned char arg,
          std::vector<unsigned long>& sections) {
    unsigned char c = 0;
    unsigned short w = 0;
    int n = 0;
    unsigned long dw = 0;
    float f = 0;
    double d = 0;
    // Larger than the greatest argument, 255, so block reads and writes of arg bytes fit without a
    // further check.
    unsigned char block[300];
    char text[40];
    // Operations 0 to 9 read, 10 seeks, 11 to 17 write, and 18 and 19 open and close sections.
    // Results of single steps are mostly ignored, because a step may fail at the position the
    // script has reached.
    switch (op % 20) {
        case 0:
            s.ReadByte(c);
            break;
        case 1:
            s.ReadWord(w);
            break;
        case 2:
            s.ReadInt(n);
            break;
        case 3:
            s.ReadDWord(dw);
            break;
        case 4:
            s.ReadFloat(f);
            break;
        case 5:
            s.ReadDouble(d);
            break;
        case 6:
            s.ReadBinary(block, arg);
            break;
        case 7:
            // The size passed is 0 to 39, so it stays below the array's 40 bytes.
            if (s.ReadString(text, arg % sizeof text))
                FUZZ_CHECK(std::memchr(text, '\0', sizeof text));
            break;
        case 8:
            if (s.ReadBuffer(block, arg, dw)) FUZZ_CHECK(dw <= arg);
            break;
        case 9:
            if (s.ReadLiteBuffer(block, arg, dw)) FUZZ_CHECK(dw <= arg);
            break;
        case 10:
            // The position may lie past the data end or the capacity, as arg is not limited to
            // either.
            s.SeekTo(arg);
            break;
        case 11:
            s.WriteByte(arg);
            break;
        case 12:
            // Multiplying by 257 puts the byte in both halves: 0x12 becomes 0x1212, and 255 gives
            // 65535, which still fits.
            s.WriteWord(static_cast<unsigned short>(arg * 257));
            break;
        case 13:
            s.WriteLong(-static_cast<long>(arg));
            break;
        case 14:
            s.WriteDouble(arg / 3.0);
            break;
        case 15:
            std::memset(block, arg, sizeof block);
            s.WriteBinary(block, arg);
            break;
        case 16:
            // Even arguments pass a null pointer, so the stream has to cope with a missing string.
            s.WriteString(arg % 2 ? "text" : nullptr);
            break;
        case 17:
            std::memset(block, arg, sizeof block);
            s.WriteBuffer(block, arg);
            break;
        case 18: {
            const unsigned long start = s.BeginSection();
            // 0xFFFFFFFF is not a usable start, so it is kept off the stack of open sections.
            if (start != 0xFFFFFFFFul) sections.push_back(start);
            break;
        }
        default:
            // The section opened last is closed first, which keeps sections nested. With none
            // open, arg serves as a start that BeginSection did not just supply.
            if (!sections.empty()) {
                s.EndSection(sections.back());
                sections.pop_back();
            } else {
                s.EndSection(arg);
            }
            break;
    }
}

// Writes a value of each kind, then reads them back in order.
void CheckRoundTrip(unsigned long capacity, unsigned char seed) {
    // The extra byte keeps the vector non-empty at capacity 0; the stream is told only the real
    // capacity.
    std::vector<unsigned char> buffer(capacity + 1);
    CByteStream w(buffer.data(), capacity, 0);
    unsigned char block[8];
    std::memset(block, seed, sizeof block);
    // The chain stops at the first write that fails, and the overflow flag must then be set; a
    // small capacity therefore ends the check here.
    const bool ok = w.WriteByte(seed) && w.WriteWord(static_cast<unsigned short>(seed * 3)) &&
                    w.WriteInt(-seed) && w.WriteDouble(seed * 0.5) && w.WriteString("abc") &&
                    w.WriteBinary(block, sizeof block);
    FUZZ_CHECK(ok == !w.IsOverflow());
    if (!ok) return;
    // The data end is what the writer used, so the reads must follow the write order exactly and
    // the last ReadByte must find nothing left.
    CByteStream r(buffer.data(), capacity, w.GetUsed());
    unsigned char c = 0, back[8];
    unsigned short word = 0;
    int n = 0;
    double d = 0;
    char text[8];
    FUZZ_CHECK(r.ReadByte(c) && c == seed);
    FUZZ_CHECK(r.ReadWord(word) && word == static_cast<unsigned short>(seed * 3));
    FUZZ_CHECK(r.ReadInt(n) && n == -seed);
    FUZZ_CHECK(r.ReadDouble(d) && d == seed * 0.5);
    FUZZ_CHECK(r.ReadString(text, sizeof text) && std::strcmp(text, "abc") == 0);
    FUZZ_CHECK(r.ReadBinary(back, sizeof back) && SameBytes(back, block, sizeof back));
    FUZZ_CHECK(!r.ReadByte(c));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider input(data, size);
    // FuzzedDataProvider takes integers from the end of the input and byte vectors from its front,
    // so the script is the first 128 bytes at most.
    const unsigned long capacity = input.ConsumeIntegralInRange<unsigned long>(0, 255);
    // The data end can exceed the capacity, so the constructor also meets inconsistent arguments.
    const unsigned long dataEnd = input.ConsumeIntegralInRange<unsigned long>(0, 300);
    const std::vector<unsigned char> script = input.ConsumeBytes<unsigned char>(128);
    std::vector<unsigned char> buffer = input.ConsumeRemainingBytes<unsigned char>();
    buffer.resize(capacity);

    CByteStream stream(buffer.data(), capacity, dataEnd);
    std::vector<unsigned long> sections;
    // Steps are byte pairs; an odd last byte is ignored, so five bytes make two steps.
    for (std::size_t i = 0; i + 1 < script.size(); i += 2)
        Step(stream, script[i], script[i + 1], sections);
    FUZZ_CHECK(stream.GetBufferSize() == capacity);
    CByteStream copy(stream);
    FUZZ_CHECK(copy.GetUsed() == stream.GetUsed() && copy.IsOverflow() == stream.IsOverflow());
    stream.Truncate();
    FUZZ_CHECK(stream.GetUsed() == 0);
    CheckRoundTrip(capacity, script.empty() ? 0 : script[0]);
    return 0;
}
