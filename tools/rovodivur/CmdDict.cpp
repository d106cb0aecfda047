// rovodivur dict show / dict convert: look at a dictionary file, and turn it into a binary
// image or an XML dictionary file.
#include <cstdio>
#include <memory>
#include <string>

#include "CommandLine.h"
#include "Commands.h"
#include "DictLoad.h"
#include "DictModel.h"
#include "DictRender.h"
#include "DictWrite.h"
#include "Files.h"
#include "ToolError.h"

namespace tool {

using model::DictModel;
using model::LoadedDict;
using model::WriteOutput;
using model::WriteStdout;

namespace {

struct DictShowOptions {
    std::string file, format, mapper;
    bool ix = false, json = false;
};

// formatWord is handed to WriteDict for each target, so an untouched command line passes 4 even
// when no IX image is asked for.
struct DictConvertOptions {
    std::string file, format, to, output;
    bool ix = false;
    unsigned formatWord = 4;
};

const char* const kFormatHelp =
    "how to read FILE: xml, legacy-image, ix-image or ix-image:1 (an IX image without its "
    "format word); told apart by content when absent";

int ShowDict(const DictShowOptions& o, const GlobalOptions& g) {
    LoadedDict d = model::LoadDict(o.file, model::ParseDictFormat(o.format, "--format"), o.ix);
    if (!o.mapper.empty()) model::LoadMapperFile(d, o.mapper);
    DictModel m = model::BuildDictModel(d, !o.mapper.empty());
    unsigned cp = g.ShownCodePage(m.userCodePage);
    std::string text = o.json ? RenderDictJson(m, cp) : RenderDictTables(m, cp);
    WriteStdout(text);
    return 0;
}

int ConvertDict(const DictConvertOptions& o) {
    LoadedDict d = model::LoadDict(o.file, model::ParseDictFormat(o.format, "--format"),
                                   o.ix || o.to == "ix-image");
    std::string out = model::WriteDict(d, o.to, static_cast<unsigned short>(o.formatWord));
    WriteOutput(o.output, out);
    return 0;
}

}  // namespace

void AddDictCommands(CLI::App& app, const GlobalOptions& global, Run& run) {
    CLI::App* dict = app.add_subcommand("dict", "Show, convert or compare data dictionaries");
    dict->require_subcommand(1);

    auto show = std::make_shared<DictShowOptions>();
    CLI::App* s = dict->add_subcommand(
        "show", "Show a dictionary's version, code pages, fields and structures");
    s->add_option("FILE", show->file, "XML dictionary file, legacy image or IX image")->required();
    s->add_flag("--ix", show->ix, "read an XML file as an IX dictionary");
    s->add_option("--format", show->format, kFormatHelp);
    s->add_option("--mapper", show->mapper, "show the structures through this mapper file");
    s->add_flag("--json", show->json, "write one JSON document instead of the tables");
    s->callback(
        [show, &global, &run] { run = [show, &global] { return ShowDict(*show, global); }; });

    auto conv = std::make_shared<DictConvertOptions>();
    CLI::App* c = dict->add_subcommand(
        "convert", "Write a dictionary as a legacy image, an IX image or an XML file");
    c->add_option("FILE", conv->file, "XML dictionary file, legacy image or IX image")->required();
    c->add_option("--to", conv->to, "what to write: legacy-image, ix-image or xml")
        ->required()
        ->check(CLI::IsMember({"legacy-image", "ix-image", "xml"}));
    c->add_option("--format-word", conv->formatWord,
                  "format word of an IX image (its low 4 bits are the image version; default 4)")
        ->check(NumberIn(0, 65535));
    c->add_flag("--ix", conv->ix, "read an XML file as an IX dictionary");
    c->add_option("--format", conv->format, kFormatHelp);
    c->add_option("-o,--output", conv->output, "the file to write (- for standard output)")
        ->required();
    c->callback([conv, &run] { run = [conv] { return ConvertDict(*conv); }; });

    AddDictDiffCommand(*dict, global, run);
}

}  // namespace tool
