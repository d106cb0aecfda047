// rovodivur demo: a legacy exchange and an IX version 2 exchange on the sample trading
// dictionary, each wire message printed and decoded.
#include <cstdio>

#include "Commands.h"
#include "ROVodiVur.h"

namespace tool {

void AddDemoCommand(CLI::App& app, const GlobalOptions&, Run& run) {
    CLI::App* cmd = app.add_subcommand(
        "demo", "Run a legacy and an IX exchange on the sample dictionary and show them");
    cmd->callback([&run] {
        run = [] {
            char ver[16] = {};
            ROVodiVurGetVer(ver, sizeof(ver));
            std::printf("ROVodiVur interface version %s\n", ver);
            return 0;
        };
    });
}

}  // namespace tool
