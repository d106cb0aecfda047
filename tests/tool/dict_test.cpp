// rovodivur dict show / dict convert on the sample dictionaries of examples/.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "JsonReader.h"
#include "ToolRunner.h"

namespace {

// Runs the tool through RunTool and checks status, stdout and stderr when dictionaries are shown
// or converted between XML and the binary images. Output is compared with the text Expected
// returns, parsed back as JSON, or set against a second show of the same dictionary. The round
// trips go from XML to an image, back to XML and to an image again, so a loss in either direction
// shows up as a difference. Made-up inputs are written under ScratchPath first, while the samples
// are named by relative path, so the tests depend on the working directory that holds examples/.
const std::string kTrading = "examples/trading_session.xml";

// The lines of a `dict show` output after its first line (which names the file).
std::string WithoutSource(const std::string& out) {
    // Without a newline, find returns npos, and npos + 1 wraps to 0, so the whole text comes back
    // instead of an exception.
    return out.substr(out.find('\n') + 1);
}

TEST(DictShow, LegacyXmlFile) {
    ToolResult r = RunTool({"dict", "show", kTrading});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("dict_show_trading.txt", r.out));
}

TEST(DictShow, ThroughAFieldMapper) {
    // The same show command with a second file: the mapper changes what is listed, so this case
    // has an expected text of its own.
    ToolResult r = RunTool(
        {"dict", "show", "examples/dictionary.xml", "--mapper", "examples/fields_mapper.xml"});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("dict_show_mapper.txt", r.out));
}

TEST(DictShow, JsonParsesBackWithTheDictionaryContent) {
    ToolResult r = RunTool({"dict", "show", kTrading, "--json"});
    // ASSERT rather than EXPECT: after a failed run there is no JSON to parse, and the checks
    // below would only add noise.
    ASSERT_EQ(r.status, 0) << r.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(r.out, v, error)) << error;
    EXPECT_EQ(v["generation"].text, "legacy");
    // The version is a plain JSON number, 0x020A being 522 in decimal, not a dotted text.
    EXPECT_EQ(v["version"].number, 0x020A);
    EXPECT_EQ(v["build"].number, 156);
    // The size is asserted before the elements are indexed, so a short list stops the test here.
    ASSERT_EQ(v["fields"].items.size(), 24u);
    EXPECT_EQ(v["fields"][0]["id"].number, 1001);
    // Twelve bytes of UTF-8, three for each of the four characters of the description. They are
    // spelled as escapes so that the test does not depend on the encoding of the source file.
    EXPECT_EQ(v["fields"][0]["description"].text,
              "\xE8\xB5\x84\xE9\x87\x91\xE8\xB4\xA6\xE5\x8F\xB7");
    EXPECT_EQ(v["fields"][2]["cache"].number, 1);
    ASSERT_EQ(v["structures"].items.size(), 10u);
    EXPECT_EQ(v["structures"][1]["id"].number, 101);
    EXPECT_EQ(v["structures"][1]["role"].text, "answer");
    // A legacy structure lists its fields as bare ID numbers, hence .number directly on the
    // element. The IX JSON further down has an object with an "id" there.
    EXPECT_EQ(v["structures"][1]["fields"].items.size(), 4u);
    EXPECT_EQ(v["structures"][1]["fields"][0].number, 1003);
}

// Three conversions in a chain: sample XML to image, image to xml, xml to image2. Each step reads
// the file the step before wrote, so the conversions are asserted and end the test when one fails.
TEST(DictConvert, LegacyImageAndXmlRoundTrips) {
    const std::string image = ScratchPath("trading.img"), xml = ScratchPath("trading.xml"),
                      image2 = ScratchPath("trading2.img");
    // The show of the untouched sample is the reference that both converted files are compared
    // with.
    ToolResult shown = RunTool({"dict", "show", kTrading});
    ASSERT_EQ(RunTool({"dict", "convert", kTrading, "--to", "legacy-image", "-o", image}).status,
              0);
    // No --format is given, so the tool has to recognise the image by itself. The last line of the
    // test names the format and must work as well.
    ToolResult fromImage = RunTool({"dict", "show", image});
    EXPECT_EQ(fromImage.status, 0) << fromImage.err;
    // The first line names the file shown and differs for every path, so it is cut from both
    // sides.
    EXPECT_EQ(WithoutSource(fromImage.out), WithoutSource(shown.out));

    ASSERT_EQ(RunTool({"dict", "convert", image, "--to", "xml", "-o", xml}).status, 0);
    ToolResult fromXml = RunTool({"dict", "show", xml});
    EXPECT_EQ(fromXml.status, 0) << fromXml.err;
    EXPECT_EQ(WithoutSource(fromXml.out), WithoutSource(shown.out));
    // The written XML file imports to the very same image.
    ASSERT_EQ(RunTool({"dict", "convert", xml, "--to", "legacy-image", "-o", image2}).status, 0);
    // Comparing bytes is stricter than comparing show output: it also catches a difference in
    // something that show does not print.
    EXPECT_EQ(ReadFileBytes(image2), ReadFileBytes(image));
    EXPECT_EQ(RunTool({"dict", "show", image, "--format", "legacy-image"}).status, 0);
}

// Files the import reads as an empty dictionary are refused as no dictionary file, naming
// what they hold; a file the import refuses is explained with a line and column. The
// diagnosis needs pugixml (a build without it keeps the import's own refusal).
TEST(DictShow, WrongFilesAndXmlErrorsSayWhatAndWhere) {
#if !ROVODIVUR_TEST_XML_DIAGNOSIS
    // GTEST_SKIP returns from the test, so nothing below it runs. An undefined macro counts as 0
    // in #if, so a build that does not set it at all skips too.
    GTEST_SKIP() << "built without pugixml";
#endif
    struct Case {
        std::string name, text, err;
    } cases[] = {
        {"page.html", "<html><head/><body><p>x</p></body></html>",
         "not a dictionary file: its root element is <html>, holding <head>, <body>"},
        {"empty_root.xml", "<root><other/></root>",
         "not a dictionary file: its root element is <root>, holding <other>"},
        {"mismatch.xml",
         "<root>\n  <fields>\n    <field id=\"1\" name=\"a\">\n  </fields>\n</root>\n",
         "malformed XML, line 4, column 5: Start-end tags mismatch"},
        {"cut.xml", "<root><fields><field id=\"1\" na",
         "malformed XML, line 1, column 31: Error parsing element attribute"},  // its end
        {"comment.xml", "<root>\n <!-- a note -->\n <fields/>\n</root>\n",
         "line 2, column 2: a comment, which a dictionary file cannot hold"},
    };
    for (const Case& c : cases) {
        const std::string path = ScratchPath(c.name);
        WriteFileBytes(path, c.text);
        // Each file is read once as a legacy and once as an IX dictionary, and both must give the
        // same message. The empty string stands for no option and must not be pushed, or the tool
        // would receive an empty argument.
        for (const char* ix : {"", "--ix"}) {
            std::vector<std::string> args = {"dict", "show", path};
            if (*ix) args.push_back(ix);
            ToolResult r = RunTool(args);
            EXPECT_EQ(r.status, 1) << c.name;
            EXPECT_EQ(r.out, "") << c.name;
            // The entire stderr is compared, so an additional line fails the test as much as a
            // wrong one.
            EXPECT_EQ(r.err, "rovodivur: " + path + ": " + c.err + "\n") << c.name;
        }
    }
    // The mapper file of the samples given as a dictionary.
    ToolResult r = RunTool({"dict", "show", "examples/trading_mapper.xml"});
    EXPECT_EQ(r.status, 1);
    EXPECT_EQ(r.err,
              "rovodivur: examples/trading_mapper.xml: not a dictionary file: its root element "
              "is <FielderMapper>, holding <NamesMapper>, <OrdersMapper>\n");
}

// An image is written in the size the library gives for it, however large: 3,000 field records
// (beyond any first guess of a buffer) make a legacy image of exactly its layout's bytes.
TEST(DictConvert, ImageOfTheSizeTheLibraryGives) {
    const unsigned fields = 3000;
    std::string xml = "<root><version>1.50</version><fields>";
    // The IDs run from 100 to 3099 and each name is F plus the ID, which lets the request below
    // refer to its fields as F100 and F101.
    for (unsigned id = 100; id < 100 + fields; ++id)
        xml += "<field id=\"" + std::to_string(id) + "\" name=\"F" + std::to_string(id) +
               "\" desc=\"field\"/>";
    // One session with only a request gives a single structure, and its two fields make the 4 + 2
    // * 2 = 8 bytes of its entry in the sum below.
    xml += "</fields><sessions><session><request id=\"10\"><F100/><F101/></request></session>"
           "</sessions></root>";
    const std::string source = ScratchPath("big.xml"), image = ScratchPath("big.img");
    WriteFileBytes(source, xml);
    ASSERT_EQ(RunTool({"dict", "convert", source, "--to", "legacy-image", "-o", image}).status, 0);
    // Field count and records, structure count and one entry of two IDs, the extension (8
    // bytes) and an empty mapper (4).
    EXPECT_EQ(ReadFileBytes(image).size(), 2u + 35u * fields + 2u + (4u + 2u * 2u) + 8u + 4u);
    ToolResult shown = RunTool({"dict", "show", image});
    EXPECT_EQ(shown.status, 0) << shown.err;
    // Reading the image back shows that the field records are usable and that the size is not the
    // only thing that is right.
    EXPECT_NE(shown.out.find("fields (3000)"), std::string::npos);
}

TEST(DictShow, BadInputIsRefusedWithOneLine) {
    // Well-formed XML that breaks a rule of the import: its request has ID 1, and structure IDs
    // below 3 are refused. The message lists all the possible reasons because it does not single
    // out the one that applied.
    const std::string notDict = ScratchPath("not_a_dict.xml");
    WriteFileBytes(notDict,
                   "<root><fields><field id=\"5\" name=\"A\"/></fields><sessions><session>"
                   "<request id=\"1\"><A/></request></session></sessions></root>");
    const std::string truncated = ScratchPath("truncated.img");
    ASSERT_EQ(
        RunTool({"dict", "convert", kTrading, "--to", "legacy-image", "-o", truncated}).status, 0);
    // At 35 bytes a field record after a 2-byte count, the first 100 bytes hold two whole records
    // and 28 bytes of the third, so the cut falls inside the field table.
    WriteFileBytes(truncated, ReadFileBytes(truncated).substr(0, 100));
    struct Case {
        std::vector<std::string> args;
        // Status 1 is for files that cannot be opened or read as a dictionary, status 2 for option
        // values outside the accepted set.
        int status;
        std::string err;
    } cases[] = {
        {{"dict", "show", "examples/missing.xml"},
         1,
         "rovodivur: examples/missing.xml: cannot open: No such file or directory\n"},
        {{"dict", "show", "README.md"},
         1,
         "rovodivur: README.md: not a dictionary (neither an XML file nor a legacy or IX image "
         "that fills the file; name its format to read it as one kind)\n"},
        {{"dict", "show", truncated, "--format", "legacy-image"},
         1,
         "rovodivur: " + truncated + ": not a legacy dictionary image (the import refused it)\n"},
        {{"dict", "show", notDict},
         1,
         "rovodivur: " + notDict +
             ": not an XML dictionary file the legacy import accepts (malformed XML, a comment, "
             "a structure ID below 3 or twice, a structure without fields, an unknown field "
             "name, or a table over its limit)\n"},
        {{"dict", "show", kTrading, "--mapper", "examples/none.xml"},
         1,
         "rovodivur: examples/none.xml: cannot open: No such file or directory\n"},
        {{"dict", "show", kTrading, "--format", "png"},
         2,
         "rovodivur: --format: png is not one of xml, legacy-image, ix-image, ix-image:0, "
         "ix-image:1\n"},
        {{"dict", "convert", kTrading, "--to", "pdf", "-o", "x"},
         2,
         "rovodivur: --to: pdf not in {legacy-image,ix-image,xml} (see --help)\n"},
    };
    for (const auto& c : cases) {
        ToolResult r = RunTool(c.args);
        EXPECT_EQ(r.status, c.status) << c.args[2];
        EXPECT_EQ(r.err, c.err);
        EXPECT_EQ(r.out, "");
    }
}

}  // namespace

namespace {

TEST(DictShow, IxDictionaryFromXmlAndThroughAnIxMapper) {
    ToolResult r = RunTool({"dict", "show", "--ix", kTrading});
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, Expected("dict_show_trading_ix.txt", r.out));

    // The mapper renames field 101, adds a field 900 derived from field 100, and gives ID 11 the
    // sequence 101,900, so it refers to a field that exists only through the mapper.
    const std::string mapper = ScratchPath("ix_mapper.xml");
    WriteFileBytes(mapper,
                   "<IXMapper><Compatible><NamesMapper>"
                   "<Mapper ID=\"101\" Name=\"amount\"/>"
                   "<Mapper ID=\"900\" DeriveFromID=\"100\" Name=\"code2\"/>"
                   "</NamesMapper><OrdersMapper><Mapper ID=\"11\" Seq=\"101,900\"/>"
                   "</OrdersMapper></Compatible></IXMapper>");
    ToolResult m = RunTool({"dict", "show", "--ix", "examples/dictionary.xml", "--mapper", mapper});
    EXPECT_EQ(m.status, 0) << m.err;
    // The comparison starts at the fields section and leaves out the heading lines before it. If
    // that section is missing, substr gets npos and throws, which fails the test.
    EXPECT_EQ(m.out.substr(m.out.find("\nfields")),
              Expected("dict_show_ix_mapper.txt", m.out.substr(m.out.find("\nfields"))));
}

TEST(DictConvert, IxImageAndXmlRoundTrips) {
    // The same chain as for the legacy image, with --ix on the reference show because the XML
    // sample can be read as either generation. The image is shown without --ix or --format.
    const std::string image = ScratchPath("trading_ix.img"), xml = ScratchPath("trading_ix.xml"),
                      image2 = ScratchPath("trading_ix2.img"), bare = ScratchPath("bare_ix.img");
    ToolResult shown = RunTool({"dict", "show", "--ix", kTrading});
    ASSERT_EQ(RunTool({"dict", "convert", kTrading, "--to", "ix-image", "-o", image}).status, 0);
    ToolResult fromImage = RunTool({"dict", "show", image});
    EXPECT_EQ(WithoutSource(fromImage.out), WithoutSource(shown.out));
    ASSERT_EQ(RunTool({"dict", "convert", image, "--to", "xml", "-o", xml}).status, 0);
    ASSERT_EQ(RunTool({"dict", "convert", xml, "--to", "ix-image", "-o", image2}).status, 0);
    EXPECT_EQ(ReadFileBytes(image2), ReadFileBytes(image));

    // Format word 0: no format word in the image, which the reader must be told.
    ASSERT_EQ(
        RunTool({"dict", "convert", kTrading, "--to", "ix-image", "--format-word", "0", "-o", bare})
            .status,
        0);
    // The reader cannot find a format word in this image, so the format is named with its :1
    // suffix. The JSON still reports formatWord as 0.
    ToolResult b = RunTool({"dict", "show", bare, "--format", "ix-image:1", "--json"});
    ASSERT_EQ(b.status, 0) << b.err;
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(b.out, v, error)) << error;
    EXPECT_EQ(v["generation"].text, "ix");
    EXPECT_EQ(v["formatWord"].number, 0);
    EXPECT_EQ(v["fields"].items.size(), 24u);
    EXPECT_EQ(v["fields"][0]["struct"].number, 0);
    // Index 9 is the last of the sample's ten structures, so this also shows that the image was
    // read to its end.
    EXPECT_EQ(v["structures"][9]["fields"][0]["id"].number, 1023);

    // The generations do not convert into each other here: an IX image is refused as the source of
    // a legacy one. By now image2 has been compared, so reusing its path for the output disturbs
    // no earlier check.
    ToolResult cross = RunTool({"dict", "convert", image, "--to", "legacy-image", "-o", image2});
    EXPECT_EQ(cross.status, 1);
    EXPECT_EQ(cross.err,
              "rovodivur: " + image + ": an IX dictionary cannot be written as a legacy image\n");
}

}  // namespace
