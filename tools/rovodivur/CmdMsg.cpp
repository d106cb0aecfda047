// rovodivur msg decode / msg encode: read a captured legacy message or IX package into
// tables, and write a request from FIELD=VALUE arguments.
#include <memory>
#include <string>
#include <vector>

#include "Commands.h"
#include "ToolError.h"

namespace tool {

namespace {

struct MsgDecodeOptions {
    std::string dict, keyFile, file = "-";
    unsigned structId = 0;
    bool ix = false, json = false;
};

struct MsgEncodeOptions {
    std::string dict, keyFile, output;
    std::vector<std::string> assignments, secret;
    unsigned structId = 0, pkgVersion = 0;
    bool ix = false, raw = false;
};

}  // namespace

void AddMsgCommands(CLI::App& app, const GlobalOptions&, Run& run) {
    CLI::App* msg = app.add_subcommand("msg", "Decode or encode a legacy message or IX package");
    msg->require_subcommand(1);

    auto dec = std::make_shared<MsgDecodeOptions>();
    CLI::App* d = msg->add_subcommand(
        "decode", "Show a captured message or package: return line, records, cookies");
    d->add_option("--dict", dec->dict, "the dictionary the message was written with")->required();
    d->add_flag("--ix", dec->ix, "the input is an IX package (the dictionary an IX one)");
    d->add_option("--struct", dec->structId,
                  "structure ID (a legacy message does not carry it; an IX version 2 package "
                  "does)")
        ->check(CLI::Range(1u, 65535u));
    d->add_option("--key-file", dec->keyFile,
                  "file holding the field key in hex; without it secret values show as "
                  "<secret>");
    d->add_flag("--json", dec->json, "write one JSON document instead of the tables");
    d->add_option("FILE", dec->file, "the captured bytes (- or absent: standard input)");
    d->callback([dec, &run] {
        run = []() -> int { throw ToolError("msg decode: not available in this build yet"); };
    });

    auto enc = std::make_shared<MsgEncodeOptions>();
    CLI::App* e = msg->add_subcommand("encode", "Write a request from FIELD=VALUE arguments");
    e->add_option("--dict", enc->dict, "the dictionary to write with")->required();
    e->add_flag("--ix", enc->ix, "write an IX package (the dictionary an IX one)");
    e->add_option("--struct", enc->structId, "the request structure ID")
        ->required()
        ->check(CLI::Range(1u, 65535u));
    e->add_option("--secret", enc->secret,
                  "FIELD whose value is encrypted (repeatable; needs --key-file)");
    e->add_option("--key-file", enc->keyFile, "file holding the field key in hex");
    e->add_option("--pkg-version", enc->pkgVersion,
                  "IX package version 1 or 2 (default: what the library chooses; 2 when a "
                  "FIELD is a key)")
        ->check(CLI::IsMember({1u, 2u}));
    e->add_option("-o,--output", enc->output, "write the message bytes to this file");
    e->add_flag("--raw", enc->raw, "write the message bytes to standard output unchanged");
    e->add_option("FIELD=VALUE", enc->assignments,
                  "a value: FIELD is a field ID or description (legacy), a field ID or a key "
                  "(IX); VALUE is UTF-8 text")
        ->required();
    e->callback([enc, &run] {
        run = []() -> int { throw ToolError("msg encode: not available in this build yet"); };
    });
}

}  // namespace tool
