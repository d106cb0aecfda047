// XML import of an 8,192-field dictionary file (4,096 structures) into a legacy and an IX
// dictionary, against pugixml parsing the same file from disk and walking every node and
// attribute: what any importer built on it would do at the least.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <string>

#include "IXDict.h"
#include "KzDict.h"
#include "bench_dicts.h"

#ifdef ROVODIVUR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr int kFields = 8192;
constexpr int kStructs = 4096;

const std::string& DictFile() {
    static const std::string path = [] {
        std::string p = "/tmp/rovodivur_bench_dict_" + std::to_string(kFields) + ".xml";
        const std::string xml = bench_dicts::DictXml(kFields, kStructs);
        if (std::FILE* f = std::fopen(p.c_str(), "wb")) {
            std::fwrite(xml.data(), 1, xml.size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

void BM_ImportLegacy(benchmark::State& state) {
    CKzDict2 dict;
    for (auto _ : state)
        if (!dict.ImportFromXML(DictFile().c_str())) state.SkipWithError("import failed");
    if (dict.GetStructNum() != kStructs) state.SkipWithError("structures missing");
}

void BM_ImportIX(benchmark::State& state) {
    CIXDict dict;
    for (auto _ : state)
        if (!dict.ImportFromXML(DictFile().c_str())) state.SkipWithError("import failed");
    if (dict.GetBuildinStructNum() != kStructs) state.SkipWithError("structures missing");
}

#ifdef ROVODIVUR_HAVE_PUGIXML
void BM_PugixmlParseAndWalk(benchmark::State& state) {
    for (auto _ : state) {
        pugi::xml_document doc;
        if (!doc.load_file(DictFile().c_str())) state.SkipWithError("parse failed");
        // Iterative walk over every element and attribute.
        std::size_t seen = 0;
        pugi::xml_node node = doc.first_child();
        while (node) {
            for (pugi::xml_attribute a = node.first_attribute(); a; a = a.next_attribute())
                seen += a.value()[0] != 0;
            ++seen;
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
            while (node && !node.next_sibling()) node = node.parent();
            if (node) node = node.next_sibling();
        }
        benchmark::DoNotOptimize(seen);
    }
}
BENCHMARK(BM_PugixmlParseAndWalk)->Unit(benchmark::kMillisecond);
#endif

}  // namespace

BENCHMARK(BM_ImportLegacy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ImportIX)->Unit(benchmark::kMillisecond);
