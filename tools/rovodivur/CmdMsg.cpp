// rovodivur msg decode / msg encode: read a captured legacy message or IX package into
// tables, and write a request from FIELD=VALUE arguments.
#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "CommandLine.h"
#include "Commands.h"
#include "DictLoad.h"
#include "FieldNames.h"
#include "InputEncoding.h"
#include "Display.h"
#include "Files.h"
#include "KeyFile.h"
#include "Message.h"
#include "MessageRender.h"
#include "ToolError.h"

namespace tool {

using model::Assignment;
using model::DecodedMessage;
using model::DecodeSettings;
using model::DictFormat;
using model::LoadedDict;
using model::ReadInput;
using model::WriteOutput;
using model::WriteStdout;

namespace {

struct MsgDecodeOptions {
    std::string dict, keyFile, file = "-";
    unsigned structId = 0;
    bool ix = false, json = false, strict = false;
};

struct MsgEncodeOptions {
    std::string dict, keyFile, output;
    std::vector<std::string> assignments, secret;
    std::string inputEncoding = "utf-8";
    unsigned structId = 0, pkgVersion = 0;
    bool ix = false, raw = false;
};

// Callers dereference d.ix or d.legacy without a test of their own, and the two checks here are
// what allows that. The file's content decides its format, so an image of the other generation can
// be loaded despite the flag and is turned away with a hint about --ix.
LoadedDict LoadMessageDict(const std::string& path, bool ix) {
    LoadedDict d = model::LoadDict(path, DictFormat::Auto, ix);
    if (ix && !d.ix) throw ToolError(path + ": a legacy dictionary; --ix needs an IX one");
    if (!ix && !d.legacy) throw ToolError(path + ": an IX dictionary; give --ix for IX packages");
    return d;
}

int Decode(const MsgDecodeOptions& o, const GlobalOptions& g) {
    if (!o.ix && o.structId == 0)
        throw UsageError("a legacy message does not carry its structure ID: give --struct");
    LoadedDict d = LoadMessageDict(o.dict, o.ix);
    DecodeSettings s;
    s.what = o.file == "-" ? "standard input" : o.file;
    s.strict = o.strict;
    if (!o.keyFile.empty()) {
        UseKeyFile(o.keyFile);
        s.haveKey = true;
    }
    std::string bytes = ReadInput(o.file);
    auto id = static_cast<unsigned short>(o.structId);
    DecodedMessage m = d.ix ? model::DecodeIx(*d.ix, id, bytes, s)
                            : model::DecodeLegacy(*d.legacy, id, bytes, s);
    unsigned cp = g.ShownCodePage(model::UserCodePage(d));
    if (o.json) {
        JsonWriter w;
        WriteMessageJson(w, m, cp);
        WriteStdout(w.Text());
    } else {
        WriteStdout(RenderMessageTables(m, cp));
    }
    // What was read is shown; the damage goes to stderr, one line per finding.
    std::fflush(stdout);
    for (const model::Finding& f : m.findings)
        std::fprintf(stderr, "rovodivur: %s: byte offset %zu: %s\n", s.what.c_str(), f.offset,
                     f.what.c_str());
    return m.findings.empty() ? 0 : kExitDamaged;
}

// The FIELDs of every --secret, each a comma list.
std::vector<std::string> SplitCommaList(const std::vector<std::string>& words) {
    std::vector<std::string> items;
    for (const std::string& w : words)
        for (std::size_t at = 0; at <= w.size();) {
            std::size_t end = std::min(w.find(',', at), w.size());
            if (end > at) items.push_back(w.substr(at, end - at));
            at = end + 1;
        }
    return items;
}

std::vector<Assignment> ParseAssignments(const MsgEncodeOptions& o, const LoadedDict& d,
                                         unsigned userCp) {
    auto structId = static_cast<unsigned short>(o.structId);
    const model::StructFields fields = model::FieldsOf(d, structId);
    // Names are matched in the dictionary's code page; an argument is first checked whole,
    // so that a fault's offset counts from its start.
    const InputEncoding enc = ParseInputEncoding(o.inputEncoding);
    auto inCodePage = [userCp, enc](const std::string& text, const std::string& arg) {
        return TextInCodePage(text, enc, userCp, "argument '" + arg + "'");
    };
    auto resolve = [&](const std::string& field, const std::string& arg) {
        return model::ResolveField(inCodePage(field, arg), field, fields, d.ix != nullptr, structId,
                                   arg);
    };
    std::vector<Assignment> list;
    for (std::size_t i = 0; i < o.assignments.size(); ++i) {
        const std::string& arg = o.assignments[i];
        std::size_t eq = arg.find('=');
        if (eq == std::string::npos || eq == 0)
            throw ToolError("argument " + std::to_string(i + 1) + " '" + arg +
                            "': expected FIELD=VALUE");
        inCodePage(arg, arg);
        Assignment a;
        a.field = arg.substr(0, eq);
        a.id = resolve(a.field, arg);
        a.value = inCodePage(arg.substr(eq + 1), arg);
        if (a.id == 0) a.field = inCodePage(a.field, arg);
        list.push_back(a);
    }
    for (const std::string& s : SplitCommaList(o.secret)) {
        const std::string arg = "--secret " + s;
        unsigned short id = resolve(s, arg);
        const std::string key = id ? std::string() : inCodePage(s, arg);
        bool used = false;
        for (Assignment& a : list)
            if ((id && a.id == id) || (!id && a.field == key)) used = a.secret = true;
        if (!used) throw ToolError("--secret " + s + ": no FIELD=VALUE argument sets it");
    }
    return list;
}

int Encode(const MsgEncodeOptions& o, const GlobalOptions& g) {
    // Checked first, so the command stops before it reads the dictionary or writes anything.
    if (!o.secret.empty() && o.keyFile.empty())
        throw UsageError("--secret needs --key-file: secret values are encrypted with its key");
    LoadedDict d = LoadMessageDict(o.dict, o.ix);
    // The encode calls below take no key argument, so the key has to be installed before them.
    if (!o.keyFile.empty()) UseKeyFile(o.keyFile);
    unsigned userCp = model::UserCodePage(d);
    // Every value is converted into this page, so an unsupported one is reported once against the
    // dictionary and not against the first argument.
    if (!IsSupportedCodePage(userCp))
        throw ToolError(o.dict + ": user code page " + std::to_string(userCp) +
                        " is not one the tool can convert arguments into");
    std::vector<Assignment> list = ParseAssignments(o, d, userCp);
    auto id = static_cast<unsigned short>(o.structId);
    std::string bytes = d.ix ? model::EncodeIx(*d.ix, id, o.pkgVersion, list)
                             : model::EncodeLegacy(*d.legacy, id, list);
    // A file takes precedence: with both --output and --raw, standard output stays empty. These
    // two forms keep the message's final NUL; only the readable form drops it.
    if (!o.output.empty()) {
        WriteOutput(o.output, bytes);
    } else if (o.raw) {
        WriteStdout(bytes);
    } else {
        // The text without its NUL, readably.
        WriteStdout(ReadableWire(std::string_view(bytes).substr(0, bytes.size() - 1),
                                 g.ShownCodePage(model::UserCodePage(d))));
    }
    return 0;
}

}  // namespace

void AddMsgCommands(CLI::App& app, const GlobalOptions& global, Run& run) {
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
        ->check(NumberIn(1, 65535));
    d->add_option("--key-file", dec->keyFile,
                  "file holding the field key in hex; without it secret values show as "
                  "<secret>");
    d->add_flag("--json", dec->json, "write one JSON document instead of the tables");
    d->add_flag("--strict", dec->strict,
                "refuse a damaged message (status 1) instead of showing what could be read "
                "(status 4)");
    d->add_option("FILE", dec->file, "the captured bytes (- or absent: standard input)");
    d->callback([dec, &global, &run] { run = [dec, &global] { return Decode(*dec, global); }; });

    auto enc = std::make_shared<MsgEncodeOptions>();
    CLI::App* e = msg->add_subcommand("encode", "Write a request from FIELD=VALUE arguments");
    e->add_option("--dict", enc->dict, "the dictionary to write with")->required();
    e->add_flag("--ix", enc->ix, "write an IX package (the dictionary an IX one)");
    e->add_option("--struct", enc->structId, "the request structure ID")
        ->required()
        ->check(NumberIn(1, 65535));
    // One word per --secret, so that the FIELD=VALUE arguments after it stay values.
    e->add_option("--secret", enc->secret,
                  "FIELD whose value is encrypted, or a comma list of them (repeatable; needs "
                  "--key-file)")
        ->allow_extra_args(false);
    e->add_option("--key-file", enc->keyFile, "file holding the field key in hex");
    e->add_option("--pkg-version", enc->pkgVersion,
                  "IX package version 1 or 2 (default: what the library chooses; 2 when a "
                  "FIELD is a key)")
        ->check(NumberOf({1, 2}));
    e->add_option("--input-encoding", enc->inputEncoding,
                  "the bytes of FIELD=VALUE arguments: utf-8 (default), gbk or big5")
        ->check(CLI::IsMember({"utf-8", "gbk", "big5"}));
    e->add_option("-o,--output", enc->output, "write the message bytes to this file");
    e->add_flag("--raw", enc->raw, "write the message bytes to standard output unchanged");
    e->add_option("FIELD=VALUE", enc->assignments,
                  "a value: FIELD is a field ID or description (legacy), a field ID or a key "
                  "(IX); VALUE is text in the --input-encoding")
        ->required();
    e->callback([enc, &global, &run] { run = [enc, &global] { return Encode(*enc, global); }; });
}

}  // namespace tool
