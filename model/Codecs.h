// The value codecs of the library on whole byte strings: the escape codec, Base64, the 4X
// digit codec and the conversion between GBK (936) and Big5 (950).
//
// The codecs themselves are internal to the library; they are reached through public
// operations that run exactly one codec: CIXCommon::IXEncode and IXDecode with only the
// escape stage, with Base64, or with the code-page stage (on a dictionary whose two code
// pages are 936 and 950), and the 4X operations of CZuVezaon. Those operations take 16-bit
// lengths (and 4X values of at most 341 bytes), so long inputs are run in pieces cut where
// the codec's output does not depend on what follows: between characters, escapes, Base64
// groups and 4X groups.
//
// Each decoder refuses malformed input with an Error naming `what`, the byte offset (in the
// text and in Error::Offset) and the fault.
#ifndef ROVODIVUR_MODEL_CODECS_H
#define ROVODIVUR_MODEL_CODECS_H

#include <string>

namespace model {

std::string Escape(const std::string& in, const std::string& what);
// Line ends at the end of the text are dropped: an escaped text never holds one.
std::string Unescape(std::string in, const std::string& what);
std::string ToBase64(const std::string& in, const std::string& what);
// Blanks and line breaks are layout and skipped.
std::string FromBase64(const std::string& in, const std::string& what);
// Text only: a NUL byte is refused.
std::string To4X(const std::string& in, const std::string& what);
// Line ends at the end of the digits are dropped.
std::string From4X(std::string in, const std::string& what);
// from, to: 936 and 950, or 950 and 936.
std::string ConvertCodePage(const std::string& in, unsigned from, unsigned to,
                            const std::string& what);

}  // namespace model

#endif  // ROVODIVUR_MODEL_CODECS_H
