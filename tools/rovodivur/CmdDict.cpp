// rovodivur dict show / dict convert: look at a dictionary file, and turn it into a binary
// image or an XML dictionary file.
#include <memory>
#include <string>

#include "Commands.h"
#include "ToolError.h"

namespace tool {

namespace {

struct DictShowOptions {
    std::string file, format, mapper;
    bool ix = false, json = false;
};

struct DictConvertOptions {
    std::string file, format, to, output;
    bool ix = false;
    unsigned formatWord = 4;
};

const char* const kFormatHelp =
    "how to read FILE: xml, legacy-image, ix-image or ix-image:1 (an IX image without its "
    "format word); told apart by content when absent";

}  // namespace

void AddDictCommands(CLI::App& app, const GlobalOptions&, Run& run) {
    CLI::App* dict = app.add_subcommand("dict", "Show or convert a data dictionary");
    dict->require_subcommand(1);

    auto show = std::make_shared<DictShowOptions>();
    CLI::App* s = dict->add_subcommand(
        "show", "Show a dictionary's version, code pages, fields and structures");
    s->add_option("FILE", show->file, "XML dictionary file, legacy image or IX image")->required();
    s->add_flag("--ix", show->ix, "read an XML file as an IX dictionary");
    s->add_option("--format", show->format, kFormatHelp);
    s->add_option("--mapper", show->mapper, "show the structures through this mapper file");
    s->add_flag("--json", show->json, "write one JSON document instead of the tables");
    s->callback([show, &run] {
        run = []() -> int { throw ToolError("dict show: not available in this build yet"); };
    });

    auto conv = std::make_shared<DictConvertOptions>();
    CLI::App* c = dict->add_subcommand(
        "convert", "Write a dictionary as a legacy image, an IX image or an XML file");
    c->add_option("FILE", conv->file, "XML dictionary file, legacy image or IX image")->required();
    c->add_option("--to", conv->to, "what to write: legacy-image, ix-image or xml")
        ->required()
        ->check(CLI::IsMember({"legacy-image", "ix-image", "xml"}));
    c->add_option("--format-word", conv->formatWord,
                  "format word of an IX image (its low 4 bits are the image version; default 4)")
        ->check(CLI::Range(0u, 65535u));
    c->add_flag("--ix", conv->ix, "read an XML file as an IX dictionary");
    c->add_option("--format", conv->format, kFormatHelp);
    c->add_option("-o,--output", conv->output, "the file to write (- for standard output)")
        ->required();
    c->callback([conv, &run] {
        run = []() -> int { throw ToolError("dict convert: not available in this build yet"); };
    });
}

}  // namespace tool
