/*
 * Checks how CXMLDocument parses, searches and fails, both through its calls and by following the
 * raw links of nodes and attributes. A test usually passes text to the fixture's Load, where 1
 * means loaded and 0 rejected, then looks nodes up by path or walks them. A load replaces the
 * previous tree, so nodes are looked up again after it. A failed load must leave nothing behind,
 * which ExpectEmpty confirms. The last tests apply this rule to huge, truncated and corrupted
 * input and to failing allocations.
 */
#include "util/XMLDocument.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include "util/Alloc.h"
#include "CaseTrace.h"

namespace rovodivur {
namespace {

// GoogleTest builds a new fixture for each test, so no tree carries over from one test to the
// next. Within a test m_doc is reused, and a second Load also tests the replacement of the first
// tree.
class XmlDocumentTest : public ::testing::Test {
protected:
    // Loads from an exact-size copy, so a read past the caller's bytes is caught by ASan.
    int Load(const std::string& text) {
        m_bytes.assign(text.begin(), text.end());
        // data() of an empty vector may be null, and LoadBuffer rejects null even with length 0. A
        // pointer to a real byte lets the empty text load as an empty document.
        static const char kNothing = '\0';
        return m_doc.LoadBuffer(m_bytes.empty() ? &kNothing : m_bytes.data(),
                                static_cast<long>(m_bytes.size()));
    }
    // GetFirstChild(nullptr) asks for the first top-level node, so it notices a leftover tree
    // whatever its elements are called; the second check goes through the path search.
    void ExpectEmpty() {
        EXPECT_EQ(nullptr, m_doc.GetFirstChild(nullptr));
        EXPECT_EQ(nullptr, m_doc.FindNode("root"));
    }
    // Binary mode keeps "\r\n" and high bytes exactly as the test wrote them.
    std::string WriteTempFile(const std::string& name, const std::string& content) {
        std::string path = std::string(ROVODIVUR_TEST_BINARY_DIR) + "/" + name;
        std::FILE* f = std::fopen(path.c_str(), "wb");
        EXPECT_NE(nullptr, f);
        std::fwrite(content.data(), 1, content.size(), f);
        std::fclose(f);
        return path;
    }
    // Counts direct children only, with text nodes and declarations included.
    static int ChildCount(tagXMLNODE* node) {
        int n = 0;
        for (tagXMLNODE* c = node->m_pFirstChild; c; c = c->m_pNext) ++n;
        return n;
    }

    std::vector<char> m_bytes;
    CXMLDocument m_doc;
};

// The expected result of Load is 1 or 0. The text is a C string, so input with an embedded NUL has
// a test of its own.
struct GrammarCase {
    const char* text;
    int loads;
};

// The parser is looser than XML in some places: end tags match without regard to case, blanks may
// stand before a name, and several top-level elements or none are accepted. It is stricter in
// others: comments, DOCTYPE, CDATA and a byte order mark fail the load.
TEST_F(XmlDocumentTest, GrammarAcceptsAndRejects) {
    // Line breaks do not end a name by themselves. "<field \n id='1'/>" loads because the blank
    // has already ended the name, while "<field\nid='1'/>" fails.
    const GrammarCase cases[] = {
        {"", 1},
        {" \t\r\n ", 1},
        {"<a/>", 1},
        {"<a></A>", 1},
        {"<a></ a >", 1},
        {"< a></a>", 1},
        {"<? xml ?><a/>", 1},
        {"<?xml version='1.0' encoding=\"gb2312\"?><a/>", 1},
        {"<a><?pi x='1'?></a>", 1},
        {"<field \n id='1'/>", 1},
        {"<field\tid='1'/>", 1},
        {"<a b='1'c=\"2\"/>", 1},
        {"<a b = '1' />", 1},
        {"<a b=''/>", 1},
        {"<a b='x\"<>&\ny'/>", 1},
        {"<a'b c='1'/>", 1},
        {"<a>x<b/>y</a>", 1},
        {"<a></a><b/>", 1},
        {"<field\nid='1'/>", 0},
        {"<field\rid='1'/>", 0},
        {"<a b\n='1'/>", 0},
        {"<a b>", 0},
        {"<a b=1>", 0},
        {"<a b='1>", 0},
        {"<a/ >", 0},
        {"<?x/>", 0},
        {"<?x>", 0},
        {"<x?>", 0},
        {"<a></b>", 0},
        {"<a>", 0},
        {"<a><b></a></b>", 0},
        {"</a>", 0},
        {"<a></>", 0},
        {"<a></ >", 0},
        {"<a></a", 0},
        {"<!-- note --><a/>", 0},
        {"<a><!-- note --></a>", 0},
        {"<!DOCTYPE a><a/>", 0},
        {"<a><![CDATA[x]]></a>", 0},
        {"\xEF\xBB\xBF<a/>", 0},
        {"text", 0},
        {"<a>text", 0},
        {"<", 0},
        {"<?", 0},
        {"</", 0},
        {"<>", 0},
        {"< >", 0},
        {"<=a/>", 0},
        {"<a\"b\"/>", 0},
        {"<a b='1'", 0},
        {"<a b=", 0},
        {"<a/><b", 0},
    };
    for (const GrammarCase& c : cases) {
        CASE_TRACE(std::string("text: [") + c.text + "]");
        EXPECT_EQ(c.loads, Load(c.text));
    }
}

TEST_F(XmlDocumentTest, EmbeddedNulEndsTheDocumentOrFailsTheConstruct) {
    // The explicit lengths carry the NUL into the string, which would otherwise stop there.
    // Between top-level nodes a NUL ends the document, so the "<<<" behind it is not parsed;
    // inside a value, a text or an open element it fails the load.
    EXPECT_EQ(1, Load(std::string("<a/>\0<<<", 8)));
    EXPECT_NE(nullptr, m_doc.FindNode("a"));
    EXPECT_EQ(0, Load(std::string("<a x='\0'/>", 10)));
    EXPECT_EQ(0, Load(std::string("<a>x\0</a>", 9)));
    EXPECT_EQ(0, Load(std::string("<a>\0</a>", 8)));  // the element is left open
}

TEST_F(XmlDocumentTest, EmptyDocumentAnswersNull) {
    ASSERT_EQ(1, Load(" \r\n\t"));
    ExpectEmpty();
    EXPECT_EQ(nullptr, m_doc.GetNodeText("root/version"));
}

// Blanks are cut at both ends but kept inside, as in "a b". An element without text, or with
// nothing but blanks, gives null and not an empty string, so callers have to check for null.
TEST_F(XmlDocumentTest, NodeTextIsTrimmed) {
    ASSERT_EQ(1, Load("<root><version>1.5</version></root>"));
    EXPECT_STREQ("1.5", m_doc.GetNodeText("root/version"));
    ASSERT_EQ(1, Load("<root><version> \r\n 1.5 \r\n</version></root>"));
    EXPECT_STREQ("1.5", m_doc.GetNodeText("root/version"));
    ASSERT_EQ(1, Load("<root><version>a b</version></root>"));
    EXPECT_STREQ("a b", m_doc.GetNodeText("root/version"));
    ASSERT_EQ(1, Load("<root><version/></root>"));
    EXPECT_EQ(nullptr, m_doc.GetNodeText("root/version"));
    ASSERT_EQ(1, Load("<root><version></version></root>"));
    EXPECT_EQ(nullptr, m_doc.GetNodeText("root/version"));
    ASSERT_EQ(1, Load("<root><version> \n </version></root>"));
    EXPECT_EQ(nullptr, m_doc.GetNodeText("root/version"));
}

TEST_F(XmlDocumentTest, NamesMatchCaseInsensitively) {
    ASSERT_EQ(1, Load("<Root><FIELDS><Field Id='7'/></FIELDS></Root>"));
    tagXMLNODE* field = m_doc.FindNode("root/fields/field");
    ASSERT_NE(nullptr, field);
    EXPECT_EQ(XML_NODE_EMPTY, field->m_nType);
    // Matching ignores case, but the stored name keeps its written form.
    EXPECT_STREQ("Field", field->m_pszName);
    EXPECT_EQ(5, field->m_nNameLen);
    EXPECT_STREQ("7", m_doc.GetAttribute(field, "id"));
    EXPECT_STREQ("7", m_doc.GetAttribute(field, "ID"));
    // "i" is shorter than "id" and "idx" is longer: a match needs the whole name, not a common
    // prefix.
    EXPECT_EQ(nullptr, m_doc.GetAttribute(field, "i"));
    EXPECT_EQ(nullptr, m_doc.GetAttribute(field, "idx"));
    // A path step looks at direct children only, so the fields level can't be left out.
    EXPECT_EQ(nullptr, m_doc.FindNode("root/field"));
    EXPECT_EQ(nullptr, m_doc.FindNode("root/fields/fiel"));
}

TEST_F(XmlDocumentTest, NonAsciiBytesAreNotFolded) {
    // GBK bytes pass through unchanged and compare exactly.
    ASSERT_EQ(1, Load("<r><\xC3\xFB n='\xD6\xD0'/></r>"));
    tagXMLNODE* n = m_doc.FindNode("r/\xC3\xFB");
    ASSERT_NE(nullptr, n);
    EXPECT_STREQ("\xD6\xD0", m_doc.GetAttribute(n, "N"));
    // 0xC3 and 0xE3 differ only in bit 0x20, the one that separates ASCII upper and lower case.
    // Folding that bit in bytes outside the ASCII letters would make two different names equal.
    EXPECT_EQ(nullptr, m_doc.FindNode("r/\xE3\xFB"));
}

TEST_F(XmlDocumentTest, QuotesAndRawValues) {
    ASSERT_EQ(1, Load("<a s='say \"hi\"' d=\"it's\" e='&lt;&amp;' n=''/>"));
    tagXMLNODE* a = m_doc.FindNode("a");
    ASSERT_NE(nullptr, a);
    EXPECT_STREQ("say \"hi\"", m_doc.GetAttribute(a, "s"));
    EXPECT_STREQ("it's", m_doc.GetAttribute(a, "d"));
    // Entities are handed on as written, so decoding them is left to the caller.
    EXPECT_STREQ("&lt;&amp;", m_doc.GetAttribute(a, "e"));
    // An attribute with an empty value gives "", which keeps it distinct from a missing one, which
    // gives null.
    EXPECT_STREQ("", m_doc.GetAttribute(a, "n"));
    ASSERT_EQ(1, Load("<a>&lt;b&gt;</a>"));
    EXPECT_STREQ("&lt;b&gt;", m_doc.GetNodeText("a"));
}

// Values and texts are scanned a word at a time: every length at every alignment, and an
// unterminated value whose end falls anywhere in a word.
TEST_F(XmlDocumentTest, ScansFindTheirEndAtAnyAlignment) {
    // Nine shifts cover the eight start positions in a 64-bit word and the first of the next, and
    // lengths up to 19 reach across more than two words. The pad works as a shift because blanks
    // before the first tag are skipped.
    for (std::size_t shift = 0; shift < 9; ++shift) {
        for (std::size_t len = 0; len < 20; ++len) {
            const std::string pad(shift, ' ');
            const std::string value(len, 'v');
            CASE_TRACE("shift " << shift << " length " << len);
            // The added x keeps the element's text from being empty when the length is 0.
            ASSERT_EQ(1, Load(pad + "<a k='" + value + "'>" + value + "x</a>"));
            tagXMLNODE* a = m_doc.FindNode("a");
            EXPECT_EQ(value, m_doc.GetAttribute(a, "k"));
            EXPECT_EQ(value + "x", m_doc.GetText(a));
            EXPECT_EQ(0, Load(pad + "<a k='" + value));
            EXPECT_EQ(0, Load(pad + "<a>" + value + "x"));
            EXPECT_EQ(0, Load(pad + "<a></a" + value));
        }
    }
}

TEST_F(XmlDocumentTest, AttributesKeepWrittenAndDocumentOrder) {
    ASSERT_EQ(1, Load("<r><a x='1' y='2'/><b z='3'/></r>"));
    tagXMLNODE* a = m_doc.FindNode("r/a");
    tagXMLATTR* x = m_doc.GetFirstAttribute(a);
    ASSERT_NE(nullptr, x);
    EXPECT_STREQ("x", x->m_pszName);
    tagXMLATTR* y = m_doc.GetNextAttribute(x);
    ASSERT_NE(nullptr, y);
    EXPECT_STREQ("2", y->m_pszValue);
    // GetNextAttribute stops at the end of the element, but the raw m_pNextAttr link runs on into
    // the attributes of the next one: from y of a it leads to z of b. Code that follows the raw
    // link needs its own check for the end of the element.
    EXPECT_EQ(nullptr, m_doc.GetNextAttribute(y));
    ASSERT_NE(nullptr, y->m_pNextAttr);
    EXPECT_STREQ("z", y->m_pNextAttr->m_pszName);
    EXPECT_EQ(y->m_pNextAttr, m_doc.FindAttribute(m_doc.FindNode("r/b"), "Z"));
    // The first attribute of a name wins.
    ASSERT_EQ(1, Load("<a k='1' k='2'/>"));
    EXPECT_STREQ("1", m_doc.GetAttribute(m_doc.FindNode("a"), "k"));
}

TEST_F(XmlDocumentTest, DeclarationIsFirstTopLevelNode) {
    ASSERT_EQ(1, Load("<?xml version='1.0'?><root/>"));
    tagXMLNODE* decl = m_doc.GetFirstChild(nullptr);
    ASSERT_NE(nullptr, decl);
    EXPECT_EQ(XML_NODE_DECL, decl->m_nType);
    EXPECT_STREQ("xml", decl->m_pszName);
    EXPECT_STREQ("1.0", m_doc.GetAttribute(decl, "version"));
    tagXMLNODE* root = m_doc.GetNextSibling(decl);
    ASSERT_NE(nullptr, root);
    EXPECT_EQ(XML_NODE_EMPTY, root->m_nType);
    EXPECT_EQ(root, m_doc.FindNode("root"));
    // The path search finds declarations by name as well as elements, with the question mark left
    // out of the name.
    EXPECT_EQ(decl, m_doc.FindNode("xml"));
    // A top-level node has no parent; the declaration is a sibling of the root.
    EXPECT_EQ(nullptr, root->m_pParent);
}

TEST_F(XmlDocumentTest, DeclarationInsideAnElementIsAChild) {
    ASSERT_EQ(1, Load("<r><?pi a='1'?><c/></r>"));
    tagXMLNODE* r = m_doc.FindNode("r");
    ASSERT_EQ(2, ChildCount(r));
    EXPECT_EQ(XML_NODE_DECL, r->m_pFirstChild->m_nType);
    EXPECT_EQ(r, r->m_pFirstChild->m_pParent);
    EXPECT_EQ(r->m_pFirstChild, m_doc.FindNode("r/pi"));
}

TEST_F(XmlDocumentTest, MixedContent) {
    ASSERT_EQ(1, Load("<r>x<b/>y</r>"));
    tagXMLNODE* r = m_doc.FindNode("r");
    ASSERT_NE(nullptr, r);
    EXPECT_EQ(XML_NODE_ELEMENT, r->m_nType);
    // GetText gives the first text only, "x", and does not join it with the "y" behind the child
    // element.
    EXPECT_STREQ("x", m_doc.GetText(r));
    ASSERT_EQ(3, ChildCount(r));
    tagXMLNODE* x = r->m_pFirstChild;
    EXPECT_EQ(XML_NODE_TEXT, x->m_nType);
    // A text node keeps its text in m_pszName and the length of that text in m_nNameLen.
    EXPECT_EQ(1, x->m_nNameLen);
    EXPECT_EQ(XML_NODE_EMPTY, x->m_pNext->m_nType);
    EXPECT_STREQ("y", x->m_pNext->m_pNext->m_pszName);
    EXPECT_EQ(r, x->m_pNext->m_pNext->m_pParent);
    // FindChild skips text nodes even when a text equals the name.
    ASSERT_EQ(1, Load("<r>b<b/></r>"));
    tagXMLNODE* b = m_doc.FindChild(m_doc.FindNode("r"), "b");
    ASSERT_NE(nullptr, b);
    EXPECT_EQ(XML_NODE_EMPTY, b->m_nType);
}

// After </a> the next sibling must be linked to a and not to x, the node parsed last. A wrong link
// would lose b and c or place them under a.
TEST_F(XmlDocumentTest, SiblingsAfterNestedEndTagsStayLinked) {
    ASSERT_EQ(1, Load("<r><a><x/></a><b>t</b><c/></r>"));
    tagXMLNODE* a = m_doc.FindNode("r/a");
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, a->m_pNext);
    EXPECT_STREQ("b", a->m_pNext->m_pszName);
    EXPECT_STREQ("c", a->m_pNext->m_pNext->m_pszName);
    EXPECT_EQ(nullptr, a->m_pNext->m_pNext->m_pNext);
    EXPECT_STREQ("t", m_doc.GetNodeText("r/b"));
    EXPECT_EQ(nullptr, m_doc.FindNode("r/x"));
    EXPECT_NE(nullptr, m_doc.FindNode("r/a/x"));
}

TEST_F(XmlDocumentTest, TopLevelNodesAfterATopLevelEndTagAreUnreachable) {
    ASSERT_EQ(1, Load("<a></a><b/><c/>"));
    tagXMLNODE* a = m_doc.GetFirstChild(nullptr);
    ASSERT_NE(nullptr, a);
    // The sibling chain ends at a, so b and c can't be found by path, though m_pNextNode still
    // leads on to them.
    EXPECT_EQ(nullptr, a->m_pNext);
    EXPECT_EQ(nullptr, m_doc.FindNode("b"));
    // They are still parsed, and must be well-formed.
    ASSERT_NE(nullptr, a->m_pNextNode);
    EXPECT_STREQ("b", a->m_pNextNode->m_pszName);
    EXPECT_EQ(0, Load("<a></a><b"));
    // Empty top-level elements keep the chain.
    ASSERT_EQ(1, Load("<a/><b/>"));
    EXPECT_NE(nullptr, m_doc.FindNode("b"));
}

TEST_F(XmlDocumentTest, PathForms) {
    ASSERT_EQ(1, Load("<root><version>2</version><my/></root>"));
    EXPECT_STREQ("2", m_doc.GetNodeText("/root/version"));
    // Empty segments and the blanks and tabs around a segment are dropped, so this path comes down
    // to root and version.
    EXPECT_STREQ("2", m_doc.GetNodeText("//root// version \t/"));
    EXPECT_STREQ("2", m_doc.GetNodeText(" root/version\t"));
    EXPECT_EQ(nullptr, m_doc.FindNode(""));
    EXPECT_EQ(nullptr, m_doc.FindNode(" / /\t"));
    EXPECT_EQ(nullptr, m_doc.FindNode(nullptr));
    EXPECT_EQ(nullptr, m_doc.FindNode("root/nothing/version"));
    // The search starts at the top level and does not look for a name further down.
    EXPECT_EQ(nullptr, m_doc.FindNode("version"));
    // A blank inside a segment belongs to it, and ends an element name.
    EXPECT_EQ(nullptr, m_doc.FindNode("root/my node"));
    EXPECT_NE(nullptr, m_doc.FindNode("root/my"));
}

TEST_F(XmlDocumentTest, OnlyTheFirstMatchIsFollowed) {
    ASSERT_EQ(1, Load("<r><s/><s><t/></s></r>"));
    // The path search takes the first s, which is empty, and does not go back to try the second.
    // The t below the second s is reached by stepping there with GetNextSibling.
    EXPECT_EQ(nullptr, m_doc.FindNode("r/s/t"));
    tagXMLNODE* s = m_doc.FindNode("r/s");
    EXPECT_NE(nullptr, m_doc.FindChild(m_doc.GetNextSibling(s), "t"));
}

TEST_F(XmlDocumentTest, NullArgumentsGiveNull) {
    ASSERT_EQ(1, Load("<r a='1'>t</r>"));
    EXPECT_EQ(nullptr, m_doc.GetText(nullptr));
    EXPECT_EQ(nullptr, m_doc.GetNextSibling(nullptr));
    EXPECT_EQ(nullptr, m_doc.GetAttribute(nullptr, "a"));
    EXPECT_EQ(nullptr, m_doc.GetAttribute(m_doc.FindNode("r"), nullptr));
    EXPECT_EQ(nullptr, m_doc.FindAttribute(nullptr, "a"));
    EXPECT_EQ(nullptr, m_doc.GetFirstAttribute(nullptr));
    EXPECT_EQ(nullptr, m_doc.GetNextAttribute(nullptr));
    EXPECT_EQ(nullptr, m_doc.FindChild(nullptr, nullptr));
    // A null parent is valid here and stands for the top level; the null name in the check before
    // is what gives null.
    EXPECT_EQ(m_doc.FindNode("r"), m_doc.FindChild(nullptr, "R"));
    EXPECT_EQ(0, m_doc.LoadBuffer(nullptr, 0));
    EXPECT_EQ(0, m_doc.LoadBuffer("<r/>", -1));
    EXPECT_EQ(0, m_doc.LoadFile(nullptr));
}

// Each failing call follows a successful load, so the empty document shows that the old tree was
// dropped and not merely that no new one was built.
TEST_F(XmlDocumentTest, FailedLoadEmptiesTheDocument) {
    ASSERT_EQ(1, Load("<root/>"));
    EXPECT_EQ(0, Load("<root><x></root>"));
    ExpectEmpty();
    ASSERT_EQ(1, Load("<root/>"));
    EXPECT_EQ(0, m_doc.LoadFile("/nonexistent/dictionary.xml"));
    ExpectEmpty();
    ASSERT_EQ(1, Load("<root/>"));
    m_doc.Clear();
    ExpectEmpty();
}

TEST_F(XmlDocumentTest, ReloadReplacesTheTree) {
    ASSERT_EQ(1, Load("<a/>"));
    ASSERT_EQ(1, Load("<b/>"));
    EXPECT_EQ(nullptr, m_doc.FindNode("a"));
    EXPECT_NE(nullptr, m_doc.FindNode("b"));
}

// Names and values are handed out with a terminating NUL, which must not be written into the
// caller's buffer.
TEST_F(XmlDocumentTest, TheCallersBytesAreNotChanged) {
    const std::string text = "<r a='1'>t</r>";
    std::vector<char> bytes(text.begin(), text.end());
    ASSERT_EQ(1, m_doc.LoadBuffer(bytes.data(), static_cast<long>(bytes.size())));
    EXPECT_EQ(text, std::string(bytes.begin(), bytes.end()));
    std::string path = "r";
    EXPECT_NE(nullptr, m_doc.FindNode(path.c_str()));
    EXPECT_EQ("r", path);
}

TEST_F(XmlDocumentTest, LoadFileReadsTheWholeFile) {
    std::string path =
        WriteTempFile("xml_load.xml",
                      "<?xml version=\"1.0\"?>\r\n<root>\r\n  <buildno>20</buildno>\r\n"
                      "  <fields><field id=\"100\" desc=\"\xB4\xFA\xC2\xEB\"/></fields>\r\n"
                      "</root>\r\n");
    ASSERT_EQ(1, m_doc.LoadFile(path.c_str()));
    EXPECT_STREQ("20", m_doc.GetNodeText("root/buildno"));
    EXPECT_STREQ("\xB4\xFA\xC2\xEB",
                 m_doc.GetAttribute(m_doc.FindNode("root/fields/field"), "desc"));

    std::string empty = WriteTempFile("xml_empty.xml", "");
    // An empty file loads as an empty document, just as an empty buffer does.
    EXPECT_EQ(1, m_doc.LoadFile(empty.c_str()));
    ExpectEmpty();

    std::string bad = WriteTempFile("xml_bad.xml", "<root><!-- c --></root>");
    EXPECT_EQ(0, m_doc.LoadFile(bad.c_str()));
}

// On Linux a directory can be opened for reading and fails only when it is read, so a successful
// open must not count as a load.
TEST_F(XmlDocumentTest, LoadFileOfADirectoryFails) {
    EXPECT_EQ(0, m_doc.LoadFile(ROVODIVUR_TEST_BINARY_DIR));
    ExpectEmpty();
}

// At a million levels, a parser or a clean-up that called itself once per level would exhaust the
// stack.
TEST_F(XmlDocumentTest, DeepNestingCostsNoStack) {
    const std::size_t depth = 1000000;
    std::string text;
    // A level takes 3 bytes for its start tag and 4 for its end tag; the 8 more leave room for the
    // x.
    text.reserve(depth * 7 + 8);
    for (std::size_t i = 0; i < depth; ++i) text += "<a>";
    text += "x";
    for (std::size_t i = 0; i < depth; ++i) text += "</a>";
    ASSERT_EQ(1, Load(text));
    tagXMLNODE* n = m_doc.GetFirstChild(nullptr);
    std::size_t levels = 0;
    // The walk ends at the text node below the innermost element, so levels counts elements only
    // and n is left on the text.
    while (n && n->m_nType == XML_NODE_ELEMENT) {
        ++levels;
        n = n->m_pFirstChild;
    }
    EXPECT_EQ(depth, levels);
    ASSERT_NE(nullptr, n);
    EXPECT_STREQ("x", n->m_pszName);

    // The same depth left open fails and frees everything.
    text.resize(depth * 3);
    // The cut to 3,000,000 bytes keeps just the start tags, so no element is closed.
    EXPECT_EQ(0, Load(text));
    ExpectEmpty();
}

TEST_F(XmlDocumentTest, EveryTruncationLoadsOrFailsCleanly) {
    const std::string text =
        "<?xml version=\"1.0\"?>\n<root>\n <version>1.5</version>\n"
        " <fields><field id='1' name=\"A\"/><field id='2'\tname='B'/></fields>\n"
        " <s><r id=\"10\"><A/>t<B/></r></s>\n</root>\n";
    // Some prefixes load, such as the empty one and the text without its last line break, so the
    // result itself is not checked. The rule is that a rejected prefix leaves no tree.
    for (std::size_t n = 0; n <= text.size(); ++n) {
        int loaded = Load(text.substr(0, n));
        if (!loaded) ExpectEmpty();
    }
    EXPECT_EQ(1, Load(text));
}

TEST_F(XmlDocumentTest, CorruptedBytesLoadOrFailCleanly) {
    const std::string text =
        "<?xml version=\"1.0\"?><root><a b='1' c=\"2\">x<d/>y</a><e></e></root>";
    // The fixed seed gives the same edits on every run, so a failing round can be repeated.
    std::mt19937 rng(12345);
    // The alphabet holds mostly characters with a meaning in the grammar. Its last written
    // character is a NUL that takes part in the draw; the minus one below leaves out only the
    // terminator the compiler adds, giving 14 choices out of 15 bytes.
    const char alphabet[] = "<>/?=\"' \t\r\nab\0";
    for (int round = 0; round < 20000; ++round) {
        std::string t = text;
        int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e)
            t[rng() % t.size()] = alphabet[rng() % (sizeof alphabet - 1)];
        if (!Load(t)) ExpectEmpty();
    }
}

TEST_F(XmlDocumentTest, AllocationFailureFailsTheLoadAndEmptiesTheDocument) {
    // Enough records to need several pool blocks.
    std::string text = "<root>";
    // This makes 5000 elements, 15000 attributes and 5000 texts.
    for (int i = 0; i < 5000; ++i) text += "<f a='1' b='2' c='3'/>t";
    text += "</root>";
    bool succeeded = false;
    // Raising n moves the failure to a later allocation until a load finishes without meeting it.
    // The limit of 100 ends the loop if that does not happen, and the check on succeeded then
    // reports it.
    for (long n = 0; n < 100 && !succeeded; ++n) {
        alloc_fault::FailAfter(n, true);
        int loaded = Load(text);
        // The result is read before the injection is disarmed, and both come before the checks,
        // which then run without it.
        bool triggered = alloc_fault::Triggered();
        alloc_fault::Disarm();
        if (triggered) {
            EXPECT_EQ(0, loaded) << n;
            ExpectEmpty();
        } else {
            EXPECT_EQ(1, loaded);
            succeeded = true;
        }
    }
    EXPECT_TRUE(succeeded);
    // The tree of the one successful round is still loaded here, after the failed loads before it
    // on the same document.
    EXPECT_NE(nullptr, m_doc.FindNode("root/f"));
}

}  // namespace
}  // namespace rovodivur
