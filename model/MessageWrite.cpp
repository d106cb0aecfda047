#include "MessageWrite.h"

#include "ModelError.h"

namespace model {

namespace {

// Lengths in both message generations are 32-bit; far below that, a larger answer is no
// test anybody writes.
constexpr std::size_t kMaxAnswerBuffer = std::size_t(1) << 30;

}  // namespace

std::string WriteAnswerGrowing(const std::vector<std::vector<Assignment>>& records,
                               const ReturnLine& ret,
                               const std::function<unsigned long(std::string& buffer)>& write) {
    // Escaping at most doubles a value; a separator follows each, a line end each record.
    std::size_t need = 4096 + 2 * (ret.errmsg.size() + ret.cookies.size() + ret.nextPage.size()) +
                       ret.attachment.size();
    for (const auto& record : records) {
        need += 2;
        for (const Assignment& a : record) need += 2 * a.value.size() + 1;
    }
    std::size_t first = std::size_t(1) << 16;
    while (first < need && first < kMaxAnswerBuffer) first *= 2;
    return WriteGrowing(first, kMaxAnswerBuffer,
                        "the answer does not fit in " + std::to_string(kMaxAnswerBuffer) + " bytes",
                        write);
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
            if (match && !ordered[i]) ordered[i] = &a, placed = true;
        }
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
    if (a.value.find('\0') == std::string::npos) return a.value.c_str();
    return NoNul(a.value, "field " + a.field);
}

void CheckAttachment(const ReturnLine& r) {
    if (r.attachment.size() > 65535)
        throw Error("the attachment has " + std::to_string(r.attachment.size()) +
                    " bytes; an answer carries at most 65535");
}

}  // namespace model
