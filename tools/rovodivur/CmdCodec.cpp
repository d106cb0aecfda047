// rovodivur codec NAME: runs one value codec of the library over a file or standard input.
#include <memory>
#include <string>

#include "Commands.h"
#include "ToolError.h"

namespace tool {

namespace {

struct CodecOptions {
    std::string name, file = "-";
    bool raw = false;
};

}  // namespace

void AddCodecCommand(CLI::App& app, const GlobalOptions&, Run& run) {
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
    cmd->callback([opt, &run] {
        run = []() -> int { throw ToolError("codec: not available in this build yet"); };
    });
}

}  // namespace tool
