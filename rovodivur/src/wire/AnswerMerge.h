// Merging an answer that arrives in parts, shared by both message generations. An answer of
// n bytes is its header line (up to its first line end), its content up to the text's NUL,
// and an optional attachment trailer behind the NUL. Merging a source answer into the target
// collected so far gives: the source's header line, the target's content, the source's
// content (ended by a line end if it lacks one), the NUL, and, when either side carried an
// attachment, both attachments (the target's first) under one trailer.
//
// Both answers are untrusted: every part is checked against its length before it is used.
#ifndef ROVODIVUR_WIRE_ANSWERMERGE_H
#define ROVODIVUR_WIRE_ANSWERMERGE_H

#include <cstddef>

namespace rovodivur {

// Merges the dwSourceUsed bytes at pSource (text, NUL, optional trailer) into pTarget
// (capacity dwSize, dwUsed bytes used, counted the same way; 0 or 1 for an empty target, as is
// a target holding only a line end and its NUL). True with dwUsed updated; false with the
// target unchanged when an answer is malformed (no line end, a misplaced NUL or trailer), the
// source is empty, the buffers overlap or the merge does not fit in dwSize.
bool MergeAnswer(const unsigned char* pSource, unsigned long dwSourceUsed, unsigned char* pTarget,
                 unsigned long dwSize, unsigned long& dwUsed, std::size_t nLineEndLen);

}  // namespace rovodivur

#endif  // ROVODIVUR_WIRE_ANSWERMERGE_H
