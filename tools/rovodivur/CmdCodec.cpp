// rovodivur codec NAME: runs one value codec of the library over a file or standard input.
#include <memory>
#include <string>

#include "Codecs.h"
#include "Commands.h"
#include "Display.h"
#include "Files.h"
#include "ToolError.h"

namespace tool {

using model::ReadInput;
using model::WriteOutput;
using model::WriteStdout;

namespace {

// A FILE of "-" stands for standard input, and since it is also the default, leaving FILE out
// reads the same source.
struct CodecOptions {
    std::string name, file = "-";
    bool raw = false;
};

// The chain tests every name except big52gb, which is what the final else stands for. The IsMember
// check on NAME keeps other names from getting here. A codec added to that list without its own
// branch would be run as a conversion from 950 to 936.
int RunCodec(const CodecOptions& o, const GlobalOptions& g) {
    const std::string what = o.file == "-" ? "standard input" : o.file;
    std::string in = ReadInput(o.file);
    std::string out;
    // This page matters only for the readable form. The two code page conversions replace it with
    // their target, since their output is in that page whatever the global option says.
    unsigned shown = g.ShownCodePage();
    const std::string& n = o.name;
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
        out = model::ConvertCodePage(in, 936, 950, what), shown = 950;
    else
        out = model::ConvertCodePage(in, 950, 936, what), shown = 936;
    if (o.raw) {
        WriteStdout(out);
    } else {
        std::string text = ReadableWire(out, shown);
        // The readable form always ends with a line end, so an empty result prints one empty line.
        // Raw output gets nothing added.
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
    // Parsing only stores the job in run; the input is read when run is called. The shared pointer
    // keeps the options alive after this function returns, while global and run are held by
    // reference and must outlive the stored job.
    cmd->callback(
        [opt, &global, &run] { run = [opt, &global] { return RunCodec(*opt, global); }; });
}

}  // namespace tool
