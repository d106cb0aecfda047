// rovodivur dict diff: what changed between two dictionaries of one generation, and which
// changes break an old reader of each wire form. Exit status 3 when one does.
#include <memory>
#include <string>

#include "Commands.h"
#include "DictDiff.h"
#include "DictDiffView.h"
#include "DictLoad.h"
#include "Files.h"
#include "ToolError.h"

namespace tool {

using namespace model;

namespace {

// Formats and mappers are given per side, but ix is one switch for both, so two XML files are
// always read as the same generation.
struct DictDiffOptions {
    std::string oldFile, newFile, oldFormat, newFormat, oldMapper, newMapper, wires;
    bool ix = false, json = false;
};

DiffSide LoadSide(const std::string& file, const std::string& format, const std::string& option,
                  const std::string& mapper, bool ix) {
    LoadedDict d = LoadDict(file, ParseDictFormat(format, option), ix);
    if (!mapper.empty()) LoadMapperFile(d, mapper);
    return MakeDiffSide(d, !mapper.empty());
}

int DiffDicts(const DictDiffOptions& o, const GlobalOptions& g) {
    const DiffSide oldSide = LoadSide(o.oldFile, o.oldFormat, "--old-format", o.oldMapper, o.ix);
    const DiffSide newSide = LoadSide(o.newFile, o.newFormat, "--new-format", o.newMapper, o.ix);
    const DictDiff diff = DiffDictionaries(oldSide, newSide);
    DiffView view;
    view.oldSide = &oldSide;
    view.newSide = &newSide;
    view.wires = ParseWires(o.wires, diff.ix, "--wire");
    view.codePage = g.ShownCodePage(newSide.own.userCodePage);
    WriteStdout(o.json ? RenderDiffJson(diff, view) : RenderDiffTables(diff, view));
    return BreaksAny(diff, view.wires) ? kExitBreaking : 0;
}

}  // namespace

void AddDictDiffCommand(CLI::App& dict, const GlobalOptions& global, Run& run) {
    auto opt = std::make_shared<DictDiffOptions>();
    CLI::App* d = dict.add_subcommand(
        "diff",
        "List what changed from OLD to NEW and what each change does to a reader that still "
        "has OLD; exit status 3 when a change breaks a wire form asked for");
    d->add_option("OLD", opt->oldFile, "the dictionary old readers have")->required();
    d->add_option("NEW", opt->newFile, "the dictionary writers have")->required();
    d->add_flag("--ix", opt->ix, "read XML files as IX dictionaries");
    d->add_option("--old-format", opt->oldFormat, "how to read OLD (as dict show --format)");
    d->add_option("--new-format", opt->newFormat, "how to read NEW (as dict show --format)");
    d->add_option("--old-mapper", opt->oldMapper, "view OLD through this mapper file");
    d->add_option("--new-mapper", opt->newMapper, "view NEW through this mapper file");
    d->add_option("--wire", opt->wires,
                  "the wire forms that decide: legacy, ix1, ix2, comma-separated (default all "
                  "of the generation)");
    d->add_flag("--json", opt->json, "write one JSON document instead of the tables");
    d->callback([opt, &global, &run] { run = [opt, &global] { return DiffDicts(*opt, global); }; });
}

}  // namespace tool
