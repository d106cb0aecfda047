// rovodivur: the command-line companion of the library.
#include <CLI/CLI.hpp>

#include <cstdio>

#include "ROVodiVur.h"

namespace {

// Boxes of the library print to stdout in the tool, as "CAPTION: text".
int PrintBox(void*, const char* pszText, const char* pszCaption, unsigned int) {
    std::printf("%s:\n%s\n", pszCaption, pszText);
    return IDOK;
}

int RunDemo() {
    char ver[16];
    ROVodiVurGetVer(ver, sizeof(ver));
    std::printf("ROVodiVur interface version %s\n", ver);
    ROVodiVurSetMessageBoxHook(&PrintBox);
    Version(nullptr);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    CLI::App app{"rovodivur: inspect dictionaries, decode messages and run codecs"};
    app.require_subcommand(1);
    CLI::App* demo = app.add_subcommand("demo", "Show the library's version information");
    int status = 0;
    demo->callback([&] { status = RunDemo(); });
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    return status;
}
