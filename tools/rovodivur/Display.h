// How the tool shows bytes on a UTF-8 terminal. Texts of the library are byte strings in a
// Chinese code page (936 GBK or 950 Big5); the terminal wants UTF-8. Every double-byte
// character of the code page is shown as its UTF-8 form; printable ASCII stays as it is;
// every other byte (control bytes, bytes that start no valid character) is written \xNN, so
// nothing reaches the terminal as mojibake or as a raw control byte.
#ifndef ROVODIVUR_TOOL_DISPLAY_H
#define ROVODIVUR_TOOL_DISPLAY_H

#include <cstddef>
#include <string>
#include <string_view>

namespace tool {

// The code pages the tool can show and take texts in.
bool IsSupportedCodePage(unsigned codePage);

// Wire text: CR LF becomes a line break, everything else as described above.
std::string ReadableWire(std::string_view bytes, unsigned codePage);

// One value for a table cell or a JSON string: like ReadableWire, but CR and LF are shown as
// \x0D and \x0A, so that a value always stays on one line.
std::string ReadableValue(std::string_view bytes, unsigned codePage);

// A UTF-8 text (from the command line) in the code page; ToolError naming `what` when the
// text is not UTF-8 or holds a character the code page lacks.
std::string ToCodePage(std::string_view utf8, unsigned codePage, const std::string& what);

// The offset of the first byte of the text that starts no well-formed UTF-8 character;
// std::string::npos when the whole text is UTF-8.
std::size_t FirstNonUtf8(std::string_view text);
// The same for a text in the code page (936 or 950): the first byte that is neither ASCII nor
// the start of a double-byte character of it.
std::size_t FirstNonCodePageChar(std::string_view text, unsigned codePage);

// Columns the UTF-8 text takes on a terminal (East Asian wide characters count two).
std::size_t DisplayWidth(std::string_view utf8);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_DISPLAY_H
