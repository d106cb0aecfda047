#include "InputEncoding.h"

#include "Codecs.h"
#include "Display.h"
#include "ToolError.h"

namespace tool {

namespace {

unsigned CodePageOf(InputEncoding encoding) {
    return encoding == InputEncoding::Big5 ? 950u : 936u;
}

}  // namespace

InputEncoding ParseInputEncoding(const std::string& name) {
    if (name.empty()) return InputEncoding::Detect;
    if (name == "utf-8") return InputEncoding::Utf8;
    if (name == "gbk") return InputEncoding::Gbk;
    if (name == "big5") return InputEncoding::Big5;
    throw UsageError("--input-encoding: " + name + " is not one of " + kInputEncodingNames);
}

const char* InputEncodingName(InputEncoding encoding) {
    switch (encoding) {
        case InputEncoding::Utf8:
            return "UTF-8";
        case InputEncoding::Gbk:
            return "GBK";
        case InputEncoding::Big5:
            return "Big5";
        default:
            return "detected";
    }
}

InputEncoding DetectEncoding(std::string_view text, InputEncoding fallback) {
    bool wide = false;
    for (char c : text) wide = wide || static_cast<unsigned char>(c) >= 0x80;
    return wide && FirstNonUtf8(text) == std::string::npos ? InputEncoding::Utf8 : fallback;
}

std::string TextInCodePage(std::string_view text, InputEncoding encoding, unsigned codePage,
                           const std::string& what) {
    auto refuse = [&](std::size_t at) {
        throw ToolError(what + ": byte offset " + std::to_string(at) + ": not " +
                            InputEncodingName(encoding) +
                            " text (--input-encoding names the "
                            "bytes given: " +
                            kInputEncodingNames + ")",
                        at);
    };
    if (encoding == InputEncoding::Utf8 || encoding == InputEncoding::Detect) {
        const std::size_t bad = FirstNonUtf8(text);
        if (bad != std::string::npos) refuse(bad);
        return ToCodePage(text, codePage, what);
    }
    const unsigned from = CodePageOf(encoding);
    const std::size_t bad = FirstNonCodePageChar(text, from);
    if (bad != std::string::npos) refuse(bad);
    if (from == codePage) return std::string(text);
    return model::ConvertCodePage(std::string(text), from, codePage, what);
}

}  // namespace tool
