// The character services behind the tool's display: what a double-byte character of code
// page 936 or 950 is in Unicode and how many terminal columns a character takes; the same
// files implement ToCodePage (Display.h). ICU on Linux (posix/), the Win32 national-language
// services on Windows (win32/), chosen at build time.
#ifndef ROVODIVUR_TOOL_CODEPAGETEXT_H
#define ROVODIVUR_TOOL_CODEPAGETEXT_H

namespace tool {

// The code point of the character in the two bytes at p, or -1 when they form none.
long CodePageChar(const char* p, unsigned codePage);

// Terminal columns of a character: 0 for a non-spacing mark, 2 for an East Asian wide or
// full-width one, else 1.
int CharColumns(char32_t c);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_CODEPAGETEXT_H
