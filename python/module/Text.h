// Texts between Python and the model. The model's texts are bytes in a code page (936 GBK or
// 950 Big5, or what a dictionary names); Python's are str. Received bytes that do not decode
// become U+FFFD in the str (the bytes themselves stay reachable); a str handed in must encode
// into the code page, else rovodivur.Error names it.
#ifndef ROVODIVUR_PYTHON_TEXT_H
#define ROVODIVUR_PYTHON_TEXT_H

#include <pybind11/pybind11.h>

#include <string>
#include <string_view>

namespace pymodule {

// Python's codec for a code page.
const char* CodecName(unsigned codePage);

// The bytes as str.
pybind11::str ToStr(std::string_view bytes, unsigned codePage);

// A str (encoded into the code page), bytes-like object (as it is) or int (its decimal text)
// as bytes; rovodivur.Error naming `what` for anything else or a str the code page cannot
// hold.
std::string ToCodePage(pybind11::handle value, unsigned codePage, const std::string& what);

// Text in the code page from a str (encoded into it) or a bytes-like object (checked to be
// text of the code page); rovodivur.Error naming `what`, with the byte offset for bytes, when
// it is neither or the check fails.
std::string CodePageText(pybind11::handle value, unsigned codePage, const std::string& what);

// The bytes of a bytes-like object (bytes, bytearray, memoryview, ...), copied;
// TypeError naming `what` for anything else.
std::string BytesOf(pybind11::handle value, const char* what);

}  // namespace pymodule

#endif  // ROVODIVUR_PYTHON_TEXT_H
