// rovodivur codec NAME: runs one value codec of the library over a file or standard input.
#include <cstdio>
#include <memory>
#include <string>

#include "Codecs.h"
#include "Commands.h"
#include "Display.h"
#include "Files.h"
#include "InputEncoding.h"
#include "ToolError.h"

namespace tool {

using model::ReadInput;
using model::WriteOutput;
using model::WriteStdout;

namespace {

struct CodecOptions {
    std::string name, file = "-", inputEncoding;
    bool raw = false;
};

// The code-page conversions take text: UTF-8, GBK or Big5 as --input-encoding says, or as
// detected (UTF-8 when the input is UTF-8 with a character beyond ASCII, else the code page
// converted from), said on stderr. The library's converter then runs from `from` to `to`.
std::string ConvertText(const std::string& in, const CodecOptions& o, unsigned from, unsigned to,
                        const std::string& what) {
    InputEncoding enc = ParseInputEncoding(o.inputEncoding);
    if (enc == InputEncoding::Detect) {
        enc = DetectEncoding(in, from == 950 ? InputEncoding::Big5 : InputEncoding::Gbk);
        if (enc == InputEncoding::Utf8)
            std::fprintf(stderr,
                         "rovodivur: %s: read as UTF-8 text (detected; --input-encoding %s "
                         "reads it as %s bytes)\n",
                         what.c_str(), from == 950 ? "big5" : "gbk", from == 950 ? "Big5" : "GBK");
    }
    return model::ConvertCodePage(TextInCodePage(in, enc, from, what), from, to, what);
}

int RunCodec(const CodecOptions& o, const GlobalOptions& g) {
    const std::string what = o.file == "-" ? "standard input" : o.file;
    std::string in = ReadInput(o.file);
    std::string out;
    unsigned shown = g.ShownCodePage();
    const std::string& n = o.name;
    if (!o.inputEncoding.empty() && n != "gb2big5" && n != "big52gb")
        throw UsageError("--input-encoding is for gb2big5 and big52gb, which take text");
    if (n == "escape")
        out = model::Escape(in, what);
    else if (n == "unescape")
        out = model::Unescape(in, what);
    else if (n == "base64")
        out = model::ToBase64(in, what);
    else if (n == "unbase64")
        out = model::FromBase64(in, what);
    else if (n == "4x")
        out = model::To4X(in, what);
    else if (n == "un4x")
        out = model::From4X(in, what);
    else if (n == "gb2big5")
        out = ConvertText(in, o, 936, 950, what), shown = 950;
    else
        out = ConvertText(in, o, 950, 936, what), shown = 936;
    if (o.raw) {
        WriteStdout(out);
    } else {
        std::string text = ReadableWire(out, shown);
        if (text.empty() || text.back() != '\n') text += '\n';
        WriteStdout(text);
    }
    return 0;
}

}  // namespace

void AddCodecCommand(CLI::App& app, const GlobalOptions& global, Run& run) {
    auto opt = std::make_shared<CodecOptions>();
    CLI::App* cmd =
        app.add_subcommand("codec", "Run one value codec over a file or standard input");
    cmd->add_option("NAME", opt->name,
                    "escape, unescape, base64, unbase64, 4x, un4x, gb2big5 or big52gb")
        ->required()
        ->check(CLI::IsMember(
            {"escape", "unescape", "base64", "unbase64", "4x", "un4x", "gb2big5", "big52gb"}));
    cmd->add_option("FILE", opt->file, "input (- or absent: standard input)");
    cmd->add_flag("--raw", opt->raw, "write the result bytes unchanged (default: readable)");
    cmd->add_option("--input-encoding", opt->inputEncoding,
                    "gb2big5, big52gb: the bytes of the input, utf-8, gbk or big5 (default: "
                    "UTF-8 when it is UTF-8 beyond ASCII, said on stderr; else GBK for gb2big5, "
                    "Big5 for big52gb)")
        ->check(CLI::IsMember({"utf-8", "gbk", "big5"}));
    cmd->callback(
        [opt, &global, &run] { run = [opt, &global] { return RunCodec(*opt, global); }; });
}

}  // namespace tool
