// The commands of the tool. Each Add...Command registers its subcommand (options, help) on
// the application; when the command line selects it, its callback stores in `run` the work
// to do, which main runs after parsing. The work returns the exit status (0, kExitBreaking
// from dict diff, kExitDamaged from msg decode) or throws ToolError (status 1) or UsageError
// (status 2).
#ifndef ROVODIVUR_TOOL_COMMANDS_H
#define ROVODIVUR_TOOL_COMMANDS_H

#include <CLI/CLI.hpp>

#include <functional>

namespace tool {

// Settings every command shares.
struct GlobalOptions {
    // The code page Chinese texts are shown from (936 GBK or 950 Big5); 0 when not given:
    // then the user code page of the dictionary in use, else 936.
    unsigned codePage = 0;

    unsigned ShownCodePage(unsigned dictUserCodePage = 936) const {
        if (codePage) return codePage;
        return dictUserCodePage == 950 ? 950u : 936u;
    }
};

using Run = std::function<int()>;

// dict diff: a change breaks a wire form asked for.
constexpr int kExitBreaking = 3;
// msg decode: the message was read with damage (its findings are on stderr).
constexpr int kExitDamaged = 4;

void AddVersionCommand(CLI::App& app, const GlobalOptions& global, Run& run);
void AddDictCommands(CLI::App& app, const GlobalOptions& global, Run& run);
void AddDictDiffCommand(CLI::App& dict, const GlobalOptions& global, Run& run);
void AddMsgCommands(CLI::App& app, const GlobalOptions& global, Run& run);
void AddCodecCommand(CLI::App& app, const GlobalOptions& global, Run& run);
void AddDemoCommand(CLI::App& app, const GlobalOptions& global, Run& run);

}  // namespace tool

#endif  // ROVODIVUR_TOOL_COMMANDS_H
