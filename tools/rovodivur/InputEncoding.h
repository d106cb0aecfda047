// The bytes the commands that take Chinese text expect (codec gb2big5 and big52gb, msg encode
// values) and how they become text in a code page. UTF-8 is converted; GBK and Big5 are
// checked character by character and converted by the library's own converter when the code
// page wanted is the other one. Input that is not text of its encoding is refused with the
// byte offset of its first fault, never passed on as garbage.
#ifndef ROVODIVUR_TOOL_INPUTENCODING_H
#define ROVODIVUR_TOOL_INPUTENCODING_H

#include <string>
#include <string_view>

namespace tool {

enum class InputEncoding { Detect, Utf8, Gbk, Big5 };

// The names of --input-encoding.
constexpr const char* kInputEncodingNames = "utf-8, gbk or big5";
// "utf-8", "gbk" or "big5"; empty for Detect; UsageError for anything else.
InputEncoding ParseInputEncoding(const std::string& name);
const char* InputEncodingName(InputEncoding encoding);

// Detect's answer: UTF-8 when the text is well-formed UTF-8 holding a byte above 0x7F (text
// in GBK or Big5 seldom is), else `fallback`.
InputEncoding DetectEncoding(std::string_view text, InputEncoding fallback);

// The text in code page 936 or 950; ToolError naming `what` and the byte offset when the text
// is not of its encoding or holds a character the code page lacks.
std::string TextInCodePage(std::string_view text, InputEncoding encoding, unsigned codePage,
                           const std::string& what);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_INPUTENCODING_H
