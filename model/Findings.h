// The checks that tell a message read whole from one read with damage. The library's readers
// take what they can from any text; these look at the received bytes beside them and record a
// Finding (what, and the byte offset) for each sign of damage: a record line with more or
// fewer values than the structure has fields, a return line whose numbers do not read or whose
// next-page mark lacks its "P", a text cut before its last line end, bytes behind the text that
// are no attachment trailer, fewer records than the return line states, an IX version tag in
// a text read as a legacy message. Both message generations use them.
#ifndef ROVODIVUR_MODEL_FINDINGS_H
#define ROVODIVUR_MODEL_FINDINGS_H

#include <cstddef>
#include <string_view>

#include "Message.h"

namespace model {

// Separators of the line at `offset` (up to its CR).
std::size_t SeparatorsInLine(std::string_view text, std::size_t offset);

// The line at `offset` of the next record (called before it is read) when its value count
// differs from the message's field count.
void CheckValueCount(DecodedMessage& m, std::string_view text, std::size_t offset);

// The return line or summary at `offset` after ReadReturn: its return number and total must
// be decimal numbers; the next-page mark ReadReturn left in m.nextPage as it travels becomes
// the identifier alone (hasNextPage set when there is a mark).
void CheckReturnLine(DecodedMessage& m, std::string_view text, std::size_t offset);

// After the records: `text` is the text up to its NUL, `received` all bytes given.
void CheckEnd(DecodedMessage& m, std::string_view text, std::string_view received);

// Legacy only: a text that starts with an IX version tag.
void CheckLegacyGeneration(DecodedMessage& m, std::string_view text);

// The decode's end: with s.strict the first finding refuses the message (Error naming s.what
// and the offset).
void Finish(const DecodedMessage& m, const DecodeSettings& s);

}  // namespace model

#endif  // ROVODIVUR_MODEL_FINDINGS_H
