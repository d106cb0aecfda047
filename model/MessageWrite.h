// Helpers the two message writers share: the buffer of an answer, the values of a record in
// the structure's field order, the texts handed to the library.
#ifndef ROVODIVUR_MODEL_MESSAGEWRITE_H
#define ROVODIVUR_MODEL_MESSAGEWRITE_H

#include <functional>
#include <string>
#include <vector>

#include "GrowingBuffer.h"
#include "Message.h"

namespace model {

// The answer `write(buffer)` leaves in the buffer (it returns its length, or throws
// BufferFull), in a buffer sized for the records and grown until the answer fits.
std::string WriteAnswerGrowing(const std::vector<std::vector<Assignment>>& records,
                               const ReturnLine& ret,
                               const std::function<unsigned long(std::string& buffer)>& write);

// Fatal errors that mean the buffer (or the return line's area) was too small.
bool IsOverflow(unsigned long fatal);

// The record's values in the order of the columns (ID and key of each field): an answer line
// holds one value per field, an empty one where the record sets none. Error naming the field
// for an assignment that matches no column.
std::vector<const Assignment*> InFieldOrder(const std::vector<MsgColumn>& columns,
                                            const std::vector<Assignment>& record,
                                            unsigned structId);

// The text for the library's writers; Error naming `what` when it holds a NUL byte, which
// would end the text early.
const char* NoNul(const std::string& text, const std::string& what);
// The same for a value, named by its field.
const char* ValueText(const Assignment& a);

// Error unless the attachment fits the 16-bit length the return writers take.
void CheckAttachment(const ReturnLine& r);

// The record lines and the return line of an answer, through the writers both message
// classes offer under the same names; `endLine` ends a line, `withAttachment` is the return
// writer that appends an attachment, `refused(what)` reports a refused write (it throws).
template <class Message, class EndLine, class Refused>
void WriteAnswer(Message& msg, const std::vector<MsgColumn>& columns, unsigned structId,
                 const std::vector<std::vector<Assignment>>& records, const ReturnLine& ret,
                 EndLine endLine,
                 int (Message::*withAttachment)(long, const char*, long, const char*, long,
                                                const char*, unsigned char*, unsigned short),
                 Refused refused) {
    auto where = [](std::size_t r) { return "record " + std::to_string(r + 1); };
    for (std::size_t r = 0; r < records.size(); ++r) {
        std::vector<const Assignment*> values = InFieldOrder(columns, records[r], structId);
        for (std::size_t i = 0; i < values.size(); ++i) {
            const Assignment* a = values[i];
            if (msg.AddItemValue(a ? a->value.c_str() : "", a && a->secret ? 1 : 0) != 1)
                refused(where(r) + ", field " + std::to_string(columns[i].id) + ": ");
        }
        if (endLine(msg) != 1) refused(where(r) + ": ");
    }
    const char* errmsg = NoNul(ret.errmsg, "the return text");
    // An answer without a next page carries no mark; an identifier goes out as "P" and it.
    const char* nextPage =
        ret.nextPage.empty() ? nullptr : NoNul(ret.nextPage, "the next-page identifier");
    NoNul(ret.cookies, "the cookies");
    const auto cookiesLen = static_cast<long>(ret.cookies.size());
    int ok;
    if (ret.hasAttachment) {
        std::string attach = ret.attachment;
        ok = (msg.*withAttachment)(ret.returnNo, errmsg, ret.total, ret.cookies.data(), cookiesLen,
                                   nextPage, reinterpret_cast<unsigned char*>(attach.data()),
                                   static_cast<unsigned short>(attach.size()));
    } else {
        ok = msg.SetReturn3(ret.returnNo, errmsg, ret.total, ret.cookies.data(), cookiesLen,
                            nextPage);
    }
    if (ok != 1) refused("the return line: ");
}

}  // namespace model

#endif  // ROVODIVUR_MODEL_MESSAGEWRITE_H
