// The tool's output forms: readable wire text, aligned tables, the JSON writer.
#include <gtest/gtest.h>

#include <string>

#include "Display.h"
#include "Json.h"
#include "JsonReader.h"
#include "Table.h"
#include "ToolError.h"

namespace {

// "数据" in GBK and the same characters' UTF-8 form.
const std::string kGbkShuju = "\xCA\xFD\xBE\xDD";
// Six bytes against four in GBK: these characters take three bytes each in UTF-8 and two in GBK.
const std::string kUtf8Shuju = "\xE6\x95\xB0\xE6\x8D\xAE";

TEST(ReadableWire, ShowsLineEndsAsBreaksAndOtherControlBytesAsHex) {
    // wire is the result expected from ReadableWire and value the one from ReadableValue for the
    // same bytes. They differ where CR LF occurs: the wire form shows the pair as one line break,
    // the value form as two hex escapes. A lone CR or LF is hex in both. The row with a NUL passes
    // its length, because a plain literal would end at that byte.
    struct Case {
        std::string in, wire, value;
    } cases[] = {
        {"600000|100|\r\n", "600000|100|\n", "600000|100|\\x0D\\x0A"},
        {std::string("a\0b", 3), "a\\x00b", "a\\x00b"},
        {"lone\rcr\nlf", "lone\\x0Dcr\\x0Alf", "lone\\x0Dcr\\x0Alf"},
        {"\x7F\x80\xFF", "\\x7F\\x80\\xFF", "\\x7F\\x80\\xFF"},
        {"a\\sb", "a\\sb", "a\\sb"},
        {kGbkShuju + "!", kUtf8Shuju + "!", kUtf8Shuju + "!"},
        // A lead byte at the very end, or followed by a byte that forms no character.
        {"x\xCA", "x\\xCA", "x\\xCA"},
        {"\xCA\x0D\x0A", "\\xCA\n", "\\xCA\\x0D\\x0A"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(tool::ReadableWire(c.in, 936), c.wire) << c.in;
        EXPECT_EQ(tool::ReadableValue(c.in, 936), c.value) << c.in;
    }
}

TEST(ReadableWire, Big5TextIsShownFromCodePage950) {
    // "數據" in Big5.
    EXPECT_EQ(tool::ReadableWire("\xBC\xC6\xBE\xDA", 950), "\xE6\x95\xB8\xE6\x93\x9A");
}

TEST(ToCodePage, ConvertsUtf8AndRefusesWhatTheCodePageLacks) {
    EXPECT_EQ(tool::ToCodePage(kUtf8Shuju, 936, "v"), kGbkShuju);
    EXPECT_EQ(tool::ToCodePage("abc", 950, "v"), "abc");
    // A complete four-byte UTF-8 character that GBK lacks. The next line has a lead byte without
    // its second byte, so that input is not UTF-8 at all. Both have to throw.
    EXPECT_THROW(tool::ToCodePage("\xF0\x9F\x98\x80", 936, "v"), tool::ToolError);
    EXPECT_THROW(tool::ToCodePage("\xC3", 936, "v"), tool::ToolError);
}

TEST(DisplayWidth, CountsChineseCharactersAsTwoColumns) {
    EXPECT_EQ(tool::DisplayWidth("abc"), 3u);
    // Two characters give four columns, although the string has six bytes.
    EXPECT_EQ(tool::DisplayWidth(kUtf8Shuju), 4u);
    EXPECT_EQ(tool::DisplayWidth(""), 0u);
}

TEST(Table, AlignsColumnsByDisplayWidth) {
    tool::Table t({"ID", "description", "width"});
    t.AddRow({"100", kUtf8Shuju, "8"});
    t.AddRow({"5", "code", "12"});
    // A column is as wide as its widest cell, followed by two blanks. "description" takes 11
    // columns, so the Chinese cell of 4 columns gets 9 blanks, as does "code". Padding by bytes
    // would give the Chinese cell 7. The last column gets no padding.
    EXPECT_EQ(t.Render(),
              "ID   description  width\n"
              "100  " +
                  kUtf8Shuju +
                  "         8\n"
                  "5    code         12\n");
}

TEST(KeyValueList, PadsNames) {
    tool::KeyValueList l;
    l.Add("version", "1.50");
    l.Add("code pages", "");
    // "code pages" has 10 characters, so values start after 12, which gives "version" 5 blanks. A
    // name with an empty value ends without trailing blanks.
    EXPECT_EQ(l.Render(), "version     1.50\ncode pages\n");
}

TEST(JsonWriter, WritesADocumentTheReaderParsesBack) {
    tool::JsonWriter w;
    // The chain covers empty and nested containers as well as a value after another one, where the
    // writer has to set the commas itself.
    w.BeginObject()
        .Member("text", "a\"b\\c\n\x01")
        .Member("n", -5LL)
        .MemberBool("yes", true)
        .Key("empty")
        .BeginArray()
        .EndArray()
        .Key("list")
        .BeginArray()
        .Number(1)
        .Null()
        .BeginObject()
        .EndObject()
        .EndArray()
        .EndObject();
    JsonValue v;
    std::string error;
    ASSERT_TRUE(ParseJson(w.Text(), v, error)) << error << "\n" << w.Text();
    // JSON strings cannot hold raw control characters, so the quote, the backslash, the line end
    // and byte 1 must all be escaped to come back unchanged.
    EXPECT_EQ(v["text"].text, "a\"b\\c\n\x01");
    EXPECT_EQ(v["n"].number, -5);
    EXPECT_TRUE(v["yes"].boolean);
    EXPECT_EQ(v["empty"].kind, JsonValue::Array);
    EXPECT_EQ(v["list"].items.size(), 3u);
    EXPECT_EQ(v["list"][1].kind, JsonValue::Null);
    EXPECT_EQ(v["list"][2].kind, JsonValue::Object);
}

}  // namespace
