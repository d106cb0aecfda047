// Loading a generated 8,192-field dictionary file: CXMLDocument (from memory and from the
// file) side by side with pugixml's in-situ parse of the same bytes.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "util/XMLDocument.h"

#if ROVODIVUR_HAVE_PUGIXML
#include <pugixml.hpp>
#endif

namespace {

constexpr int kFields = 8192;
// Session s names fields from s * 8 onwards, eight at most, so 1,024 sessions reach exactly up to
// field 8,191 and each field is named by one session's response.
constexpr int kSessions = 1024;

// A dictionary file as the importers read it: version, build number, type and alignment
// tables, 8,192 fields with all their attributes, and sessions naming fields by name.
std::string MakeDictionary() {
    const char* types[] = {"text", "number", "price", "date", "time", "money", "flag", "code"};
    const char* aligns[] = {"left", "right", "center"};
    std::string xml = "<?xml version=\"1.0\" encoding=\"gb2312\"?>\r\n<root>\r\n";
    xml += "  <version>1.5</version>\r\n  <buildno>20</buildno>\r\n  <types>\r\n";
    for (int i = 0; i < 8; ++i)
        xml += "    <type name=\"" + std::string(types[i]) + "\" id=\"" + std::to_string(i + 1) +
               "\"/>\r\n";
    xml += "  </types>\r\n  <aligns>\r\n";
    for (int i = 0; i < 3; ++i)
        xml += "    <align name=\"" + std::string(aligns[i]) + "\" id=\"" + std::to_string(i + 1) +
               "\"/>\r\n";
    xml += "  </aligns>\r\n  <fields>\r\n";
    for (int i = 0; i < kFields; ++i) {
        // For i = 5 this writes id 105, name FIELD_5, type money, align center, width 9, hidden 1
        // and cache 1. The comparison for cache is a bool, which to_string prints as 1 or 0. In
        // the caption, the blank after the last hex escape is needed: a following "de" would be
        // read as more hex digits.
        xml += "    <field id=\"" + std::to_string(100 + i) + "\" name=\"FIELD_" +
               std::to_string(i) + "\" desc=\"\xD7\xD6\xB6\xCE description " + std::to_string(i) +
               "\" type=\"" + types[i % 8] + "\" align=\"" + aligns[i % 3] + "\" width=\"" +
               std::to_string(4 + i % 20) + "\" hidden=\"" + std::to_string(i % 2) + "\" cache=\"" +
               std::to_string(i % 5 == 0) + "\"/>\r\n";
    }
    xml += "  </fields>\r\n  <sessions>\r\n";
    for (int s = 0; s < kSessions; ++s) {
        // Request and response IDs interleave without clashing: session 0 has 10 and 11, session
        // 1,023 has 2056 and 2057.
        xml += "    <session>\r\n      <request id=\"" + std::to_string(10 + 2 * s) + "\">";
        // The request names the first four of the eight fields its response names. The names must
        // match the FIELD_ names written above, so the lookup by name can succeed.
        for (int f = 0; f < 4; ++f) xml += "<FIELD_" + std::to_string((s * 8 + f) % kFields) + "/>";
        xml += "</request>\r\n      <response id=\"" + std::to_string(11 + 2 * s) + "\">";
        for (int f = 0; f < 8; ++f) xml += "<FIELD_" + std::to_string((s * 8 + f) % kFields) + "/>";
        xml += "</response>\r\n    </session>\r\n";
    }
    xml += "  </sessions>\r\n</root>\r\n";
    return xml;
}

// Generated once and shared by the memory and file benchmarks, so all of them work on identical
// bytes.
const std::string& Dictionary() {
    static const std::string text = MakeDictionary();
    return text;
}

// The file is written on first use and its path kept for later calls. Binary mode keeps the CR LF
// line ends unchanged, so the file size equals the text size used for throughput. If the file
// cannot be opened the path is still returned, and it is the load that reports failure.
const std::string& DictionaryFile() {
    static const std::string path = [] {
        std::string p = "/tmp/rovodivur_bench_dictionary.xml";
        std::FILE* f = std::fopen(p.c_str(), "wb");
        if (f) {
            std::fwrite(Dictionary().data(), 1, Dictionary().size(), f);
            std::fclose(f);
        }
        return p;
    }();
    return path;
}

void BM_CXMLDocument_LoadBuffer(benchmark::State& state) {
    const std::string& text = Dictionary();
    // One document object takes every load, so whatever it does to replace its previous content is
    // part of the measured time.
    rovodivur::CXMLDocument doc;
    for (auto _ : state) {
        int loaded = doc.LoadBuffer(text.data(), static_cast<long>(text.size()));
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("load failed");
    }
    // Total bytes over all rounds, from which the library derives bytes per second.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}
BENCHMARK(BM_CXMLDocument_LoadBuffer)->Unit(benchmark::kMicrosecond);

void BM_CXMLDocument_LoadFile(benchmark::State& state) {
    // Fetched before the loop, so generating and writing the file stay out of the timing.
    const std::string& path = DictionaryFile();
    rovodivur::CXMLDocument doc;
    for (auto _ : state) {
        int loaded = doc.LoadFile(path.c_str());
        benchmark::DoNotOptimize(loaded);
        if (!loaded) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Dictionary().size()));
}
BENCHMARK(BM_CXMLDocument_LoadFile)->Unit(benchmark::kMicrosecond);

#if ROVODIVUR_HAVE_PUGIXML
// In-situ parsing consumes its buffer, so each round first copies the bytes into a buffer
// allocated once, as CXMLDocument copies them into its own.
void PugiInSitu(benchmark::State& state, unsigned int options) {
    const std::string& text = Dictionary();
    // The parsed tree points into this buffer. It is declared before doc and therefore destroyed
    // after it. Overwriting it at the start of a round is harmless because nothing reads the old
    // tree before the next parse discards it.
    std::vector<char> buffer(text.size());
    pugi::xml_document doc;
    for (auto _ : state) {
        std::memcpy(buffer.data(), text.data(), text.size());
        pugi::xml_parse_result result =
            doc.load_buffer_inplace(buffer.data(), buffer.size(), options);
        benchmark::DoNotOptimize(result.status);
        if (!result) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * text.size()));
}

// Default options: entities, line ends and attribute blanks are normalised.
void BM_pugixml_InSitu_Default(benchmark::State& state) {
    PugiInSitu(state, pugi::parse_default);
}
BENCHMARK(BM_pugixml_InSitu_Default)->Unit(benchmark::kMicrosecond);

// Minimal options plus declarations: raw bytes, like CXMLDocument.
void BM_pugixml_InSitu_Minimal(benchmark::State& state) {
    PugiInSitu(state, pugi::parse_minimal | pugi::parse_declaration);
}
BENCHMARK(BM_pugixml_InSitu_Minimal)->Unit(benchmark::kMicrosecond);

// The counterpart of BM_CXMLDocument_LoadFile: pugixml reads the same file into memory of its own
// and parses with its default options, so file access and allocation are included, unlike in the
// in-situ runs.
void BM_pugixml_LoadFile(benchmark::State& state) {
    const std::string& path = DictionaryFile();
    pugi::xml_document doc;
    for (auto _ : state) {
        pugi::xml_parse_result result = doc.load_file(path.c_str());
        benchmark::DoNotOptimize(result.status);
        if (!result) state.SkipWithError("load failed");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * Dictionary().size()));
}
BENCHMARK(BM_pugixml_LoadFile)->Unit(benchmark::kMicrosecond);
#endif

}  // namespace
