// rovodivur: the command-line companion of the library. It looks at dictionaries, decodes
// captured messages and packages into tables, builds test requests, runs values through the
// codecs and shows a whole exchange working. It uses the library's public API only.
//
// Exit status: 0 success, 1 refused input (one line on stderr says what and where), 2 usage,
// 3 a dictionary change that breaks a wire form (dict diff), 4 a message read with damage
// (msg decode; one stderr line per finding).
#include <CLI/CLI.hpp>

#include <cstdio>
#include <exception>
#include <new>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "Display.h"
#include "ROVodiVur.h"
#include "StandardStreams.h"
#include "ToolError.h"

namespace {

// The library shows consistency reports in message boxes; in the tool they are one stderr
// line each and never wait for anybody.
int BoxToStderr(void*, const char* pszText, const char* pszCaption, unsigned int) {
    std::fprintf(stderr, "rovodivur: library report %s: %s\n", pszCaption ? pszCaption : "",
                 pszText ? pszText : "");
    return IDOK;
}

// rovodivur --version: the package and the library interface it was built with.
std::string VersionLine() {
    char ver[16] = {};
    ROVodiVurGetVer(ver, sizeof(ver));
    return std::string("rovodivur ") + ROVODIVUR_PACKAGE_VERSION + ", interface version " + ver;
}

int Fail(int status, const char* what) {
    std::fflush(stdout);
    std::fprintf(stderr, "rovodivur: %s\n", what);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    tool::UseBinaryStandardStreams();
    ROVodiVurSetMessageBoxHook(&BoxToStderr);

    CLI::App app{
        "rovodivur: inspect dictionaries, decode messages and packages, build requests, "
        "run codecs",
        "rovodivur"};
    app.set_version_flag("--version", &VersionLine,
                         "print the package version and the library's interface version");
    app.require_subcommand(1);
    app.fallthrough();
    // Options are --name on every platform; an argument such as /work/login.bin is a path,
    // not a Windows-style option (the subcommands inherit this).
    app.allow_windows_style_options(false);
    tool::GlobalOptions global;
    app.add_option("--codepage", global.codePage,
                   "code page Chinese texts are shown from: 936 (GBK, default) or 950 (Big5)")
        ->check(tool::NumberOf({936, 950}));

    tool::Run run;
    tool::AddDemoCommand(app, global, run);
    tool::AddDictCommands(app, global, run);
    tool::AddMsgCommands(app, global, run);
    tool::AddCodecCommand(app, global, run);
    tool::AddVersionCommand(app, global, run);

    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForAllHelp& e) {
        return app.exit(e);
    } catch (const CLI::CallForVersion& e) {
        std::printf("%s\n", e.what());
        return 0;
    } catch (const CLI::ParseError& e) {
        if (e.get_exit_code() == 0) return app.exit(e);
        // A wrong or missing command word first: CLI11 reports it as a missing subcommand.
        std::string line = tool::CommandWordProblem(app, argc, argv);
        if (line.empty()) line = e.what();
        line += " (see --help)";
        return Fail(2, line.c_str());
    }
    try {
        return run ? run() : 0;
    } catch (const tool::ToolError& e) {
        return Fail(1, e.what());
    } catch (const tool::UsageError& e) {
        return Fail(2, e.what());
    } catch (const std::bad_alloc&) {
        return Fail(1, "out of memory");
    } catch (const std::exception& e) {
        return Fail(1, e.what());
    }
}
