#include "MessageWrite.h"

#include "ModelError.h"

namespace model {

namespace {

constexpr std::size_t kFirstAnswerBuffer = std::size_t(1) << 16;
// Lengths in both message generations are 32-bit; far below that, a larger answer is no
// test anybody writes.
constexpr std::size_t kMaxAnswerBuffer = std::size_t(1) << 30;

}  // namespace

std::string WriteGrowing(const std::function<unsigned long(std::string& buffer)>& write) {
    for (std::size_t size = kFirstAnswerBuffer; size <= kMaxAnswerBuffer; size *= 4) {
        std::string buf(size, '\0');
        try {
            buf.resize(write(buf));
            return buf;
        } catch (const BufferFull&) {
        }
    }
    throw Error("the answer does not fit in " + std::to_string(kMaxAnswerBuffer) + " bytes");
}

bool IsOverflow(unsigned long fatal) {
    return fatal == 1 || fatal == 7 || fatal == 8;
}

std::vector<const Assignment*> InFieldOrder(const std::vector<MsgColumn>& columns,
                                            const std::vector<Assignment>& record,
                                            unsigned structId) {
    std::vector<const Assignment*> ordered(columns.size(), nullptr);
    for (const Assignment& a : record) {
        bool placed = false;
        for (std::size_t i = 0; i < columns.size() && !placed; ++i) {
            bool match = a.id ? columns[i].id == a.id : columns[i].key == a.field;
            // A taken column is passed over, so a second assignment to the same field finds no
            // place and is refused below.
            if (match && !ordered[i]) ordered[i] = &a, placed = true;
        }
        // Called only for its NUL check, because WriteAnswer passes the value's c_str() on
        // unchecked.
        ValueText(a);
        if (!placed)
            throw Error("field " + a.field + ": not in structure " + std::to_string(structId) +
                        " (or set twice)");
    }
    return ordered;
}

const char* NoNul(const std::string& text, const std::string& what) {
    if (text.find('\0') != std::string::npos) throw Error(what + ": a text cannot hold a NUL byte");
    return text.c_str();
}

const char* ValueText(const Assignment& a) {
    return NoNul(a.value, "field " + a.field);
}

void CheckAttachment(const ReturnLine& r) {
    // WriteAnswer casts this size to unsigned short, which would turn 65536 into 0.
    if (r.attachment.size() > 65535)
        throw Error("the attachment has " + std::to_string(r.attachment.size()) +
                    " bytes; an answer carries at most 65535");
}

}  // namespace model
